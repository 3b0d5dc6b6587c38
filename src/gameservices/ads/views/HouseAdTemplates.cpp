// The house-ad view templates: an overlay canvas with the creative, a countdown circle with its number,
// and the buttons. The picture itself is the creative's file, decoded by the drawer.
#include "gameservices/ads/views/HouseAdTemplates.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RawImage.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "gameservices/ads/views/VornInterstitialAds.h"
#include "gameservices/ads/views/VornVideoAds.h"

namespace Vorn::Ads {

namespace {

// Above every interface of the game: a house ad covers the whole screen.
constexpr int AD_CANVAS_ORDER = 2000;

// Every object built in this file starts here. Asking for the RectTransform straight after
// creation is done for its effect, as the result is dropped: each object has a rectangle before a
// graphic or a child is added to it.
engine::GameObject* UiObject(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

// Anchors at the parent's two opposite corners with both offsets zero make the rectangle equal to
// the parent's, whatever the screen size. The shade, the creative and the labels rely on this to
// need no sizes of their own.
engine::GameObject* Stretched(const char* name, engine::GameObject* parent) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    return go;
}

// In the top right corner, `offset` pixels further left.
engine::GameObject* Corner(const char* name, engine::GameObject* parent, float offset, engine::Vector2 size) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    // Both anchors are the same point, the parent's top right, so the size delta is the full size
    // and the position is measured from that corner. An offset of 0 gives (-60, -60); an offset of
    // 100 would give (-160, -60).
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition({-60 - offset, -60});
    return go;
}

// The text is a stretched child of its parent, so it is centred over it and disappears with it
// when the parent is switched off. The returned pointer lets a caller keep the text for later
// updates.
engine::Text* Label(engine::GameObject* parent, const char* caption) {
    auto* text = Stretched("Text", parent)->AddComponent<engine::Text>();
    text->text = caption;
    text->fontSize = 32;
    text->alignment = engine::TextAnchor::MiddleCenter;
    return text;
}

// Both kinds of view share this base. The shade is created here, ahead of whatever the caller
// adds, so it is the first child of the root and the creative and buttons come after it.
engine::GameObject* Root(const char* name, engine::GameObject* parent) {
    auto* root = UiObject(name, parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = AD_CANVAS_ORDER;
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::GraphicRaycaster>();
    Stretched("Shade", root)->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.85f);
    return root;
}

// A template because the two view classes share no base for these members: any View with
// countDownCircle, countDownText, closeBtn, OnClickClose and Lifetime fits. The circle and the
// close button take the same corner and size, since the view shows one after the other.
template <class View> void CountDown(View* view, engine::GameObject* root) {
    auto* circleObject = Corner("CountDown", root, 0, {90, 90});
    auto* circle = circleObject->AddComponent<engine::Image>();
    // A radial fill lets the view shrink the circle through SetFillAmount, from 1 for full towards
    // 0.
    circle->type = engine::Image::Type::Filled;
    circle->fillMethod = engine::Image::FillMethod::Radial360;
    circle->color = engine::Color(1, 1, 1, 0.9f);
    view->countDownCircle = circle;
    // The caption starts empty because the view's countdown writes the number. As a child of the
    // circle, the number is hidden together with it.
    view->countDownText = Label(circleObject, "");
    auto* close = Corner("Close", root, 0, {90, 90});
    close->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.2f, 0.2f, 1);
    // The lambda holds a bare pointer to the view, so the listener is registered together with the
    // view's lifetime.
    close->AddComponent<engine::Button>()->onClick.AddListener([view] { view->OnClickClose(); },
                                                               view->Lifetime());
    Label(close, "X");
    // Hidden from the start, so the ad cannot be closed before the view's countdown switches the
    // button on.
    close->SetActive(false);
    view->closeBtn = close;
}

// The view component goes on the root, where Spawn's search from the root finds it. The whole
// picture is a button, so a tap anywhere on the creative that no other control takes counts as a
// click.
engine::GameObject* Interstitial(const char* name, engine::GameObject* parent) {
    auto* root = Root(name, parent);
    auto* view = root->AddComponent<VornInterstitialAds>();
    auto* picture = Stretched("Creative", root);
    view->adsImage = picture->AddComponent<engine::RawImage>();
    picture->AddComponent<engine::Button>()->onClick.AddListener([view] { view->OnClickAds(); },
                                                                 view->Lifetime());
    CountDown(view, root);
    return root;
}

// The raw image and the player must share one object: the view's Start looks for the raw image on
// the player's own object to give it the render texture.
engine::GameObject* Video(const char* name, engine::GameObject* parent) {
    auto* root = Root(name, parent);
    auto* view = root->AddComponent<VornVideoAds>();
    auto* screen = Stretched("Video", root);
    screen->AddComponent<engine::RawImage>();
    view->videoPlayer = screen->AddComponent<engine::VideoPlayer>();
    screen->AddComponent<engine::Button>()->onClick.AddListener([view] { view->OnClickAds(); },
                                                                view->Lifetime());
    CountDown(view, root);
    auto* install = UiObject("Install", root);
    auto& rt = engine::RectTransform::Of(install);
    // Anchored to the middle of the bottom edge and raised by 120, with a fixed size of 360 by
    // 100.
    rt.SetAnchors({0.5f, 0}, {0.5f, 0});
    rt.SetSizeDelta({360, 100});
    rt.SetAnchoredPosition({0, 120});
    install->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.6f, 0.25f, 1);
    install->AddComponent<engine::Button>()->onClick.AddListener([view] { view->OnClickAds(); },
                                                                 view->Lifetime());
    Label(install, "Install");
    // Shown by the view together with the close button when the countdown ends. Until then a tap
    // on the video itself does the same as this button.
    install->SetActive(false);
    view->installBtn = install;
    return root;
}

} // namespace

// Must run before a view is spawned under one of these names, because Spawn throws when the engine
// has no such template. The landscape and vertical forms come from the same builder and differ in
// name alone, so a layout change made there reaches both.
void HouseAdTemplates::Register() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(LANDSCAPE_INTERSTITIAL, [](engine::GameObject* parent) {
        return Interstitial(LANDSCAPE_INTERSTITIAL, parent);
    });
    engine.RegisterTemplate(VERTICAL_INTERSTITIAL, [](engine::GameObject* parent) {
        return Interstitial(VERTICAL_INTERSTITIAL, parent);
    });
    engine.RegisterTemplate(LANDSCAPE_VIDEO,
                            [](engine::GameObject* parent) { return Video(LANDSCAPE_VIDEO, parent); });
    engine.RegisterTemplate(VERTICAL_VIDEO,
                            [](engine::GameObject* parent) { return Video(VERTICAL_VIDEO, parent); });
}

} // namespace Vorn::Ads
