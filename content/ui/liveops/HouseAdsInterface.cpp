// The house-ad views: a dark full-screen canvas over every popup with the creative, a countdown circle and
// its number in the top corner where the close button then appears, and the video's install button. The
// picture is the creative's file, decoded by the drawer.
#include "content/ui/liveops/HouseAdsInterface.h"

#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/canvas/RawImage.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/ads/house/PelkInterstitialAds.h"
#include "liveops/ads/house/PelkVideoAds.h"

namespace game {

namespace {
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Above the popups (200) and the flying icons (300), below the curtain (500).
constexpr int HOUSE_AD_ORDER = 400;
const Color kShade(0, 0, 0, 0.9f);
const Color kCircle(1, 1, 1, 0.9f);
const Color kClose(0.2f, 0.2f, 0.2f, 1);
const Color kScreen(0.08f, 0.08f, 0.1f, 1);
constexpr Vector2 CORNER_SIZE{64, 64};
// From the reference screen's centre to the top right corner, a margin inside.
constexpr Vector2 CORNER{REFERENCE_SCREEN.x / 2 - 48, REFERENCE_SCREEN.y / 2 - 48};

// The creative's area: the whole screen for a portrait creative, a 16:9 band across it for a landscape one.
Vector2 CreativeSize(bool landscape) {
    return landscape ? Vector2{REFERENCE_SCREEN.x, REFERENCE_SCREEN.x * 9 / 16} : REFERENCE_SCREEN;
}

GameObject* CreativeArea(const char* name, GameObject* parent, bool landscape) {
    auto* area = sceneparts::UiObject(name, parent);
    engine::RectTransform::Of(area).SetSizeDelta(CreativeSize(landscape));
    return area;
}

GameObject* Root(const char* name) {
    auto* root = ReferenceCanvas(name, HOUSE_AD_ORDER);
    // The shade takes every touch, so nothing under the ad is tapped through it.
    Box("Shade", root, {0, 0}, {4000, 4000}, kShade);
    return root;
}

template <class View> void CountDown(View* view, GameObject* root) {
    auto* circle = BoxImage("CountDown", root, CORNER, CORNER_SIZE, kCircle, Touch::PassesThrough);
    circle->type = engine::Image::Type::Filled;
    circle->fillMethod = engine::Image::FillMethod::Radial360;
    view->countDownCircle = circle;
    view->countDownText = Caption("Seconds", circle->gameObject(), {0, 0}, 28, "", CORNER_SIZE);
    auto* close = Button<View>(
        "Close", "X", root, CORNER, CORNER_SIZE, kClose, view, [](View& v) { v.OnClickClose(); },
        PlainButtons(28, 0));
    close->SetActive(false);
    view->closeBtn = close;
}

GameObject* Interstitial(const char* name, bool landscape) {
    auto* root = Root(name);
    auto* view = root->AddComponent<PelkInterstitialAds>();
    auto* picture = CreativeArea("Creative", root, landscape);
    view->adsImage = picture->AddComponent<engine::RawImage>();
    Tap<PelkInterstitialAds>(picture, view, [](PelkInterstitialAds& v) { v.OnClickAds(); });
    CountDown(view, root);
    return root;
}

GameObject* Video(const char* name, bool landscape) {
    auto* root = Root(name);
    auto* view = root->AddComponent<PelkVideoAds>();
    auto* screen = CreativeArea("Video", root, landscape);
    screen->AddComponent<engine::RawImage>()->color = kScreen;
    Caption("Playing", screen, {0, 0}, 24, GameUtils::GetTranslateText("Sponsored video"), {400, 40},
            engine::Color::white());
    auto* player = screen->AddComponent<engine::VideoPlayer>();
    player->playOnAwake = false;
    view->videoPlayer = player;
    Tap<PelkVideoAds>(screen, view, [](PelkVideoAds& v) { v.OnClickAds(); });
    CountDown(view, root);
    auto* install = Button<PelkVideoAds>("Install", GameUtils::GetTranslateText("Install"), root,
                                         {0, -REFERENCE_SCREEN.y / 2 + 110}, {280, 80}, kGreen, view,
                                         [](PelkVideoAds& v) { v.OnClickAds(); });
    install->SetActive(false);
    view->installBtn = install;
    return root;
}

} // namespace

void RegisterHouseAdsInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(HOUSE_INTERSTITIAL_LANDSCAPE,
                            [](GameObject*) { return Interstitial(HOUSE_INTERSTITIAL_LANDSCAPE, true); });
    engine.RegisterTemplate(HOUSE_INTERSTITIAL_VERTICAL,
                            [](GameObject*) { return Interstitial(HOUSE_INTERSTITIAL_VERTICAL, false); });
    engine.RegisterTemplate(HOUSE_VIDEO_LANDSCAPE,
                            [](GameObject*) { return Video(HOUSE_VIDEO_LANDSCAPE, true); });
    engine.RegisterTemplate(HOUSE_VIDEO_VERTICAL,
                            [](GameObject*) { return Video(HOUSE_VIDEO_VERTICAL, false); });
}

} // namespace game
