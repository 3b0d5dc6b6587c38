// The pirate wheel as scene data: the turning disc with its ten sector views, the milestone track and its
// boxes, the three spin buttons, the day's countdown and the box popups.
#include "content/ui/liveops/PirateWheelInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/RewardPopupInterface.h"
#include "core/text/GameUtils.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/wheel/PirateWheel.h"
#include "liveops/wheel/PirateWheelElement.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftInfo.h"

#include <cmath>
#include <numbers>
#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr const char* PANEL_TEMPLATE = "PirateWheel";
constexpr const char* CLIP = "Audio/sfx_touch.wav";
// The window fits the 540 x 960 reference screen.
constexpr Vector2 FRAME_SIZE{520, 880};
constexpr float DISC = 360;          // the wheel's diameter
constexpr float SECTOR_RADIUS = 118; // where the sector views stand from the centre
constexpr float TRACK_WIDTH = 400;

const Color kDim(0, 0, 0, 0.5f);
const Color kWood(0.48f, 0.29f, 0.15f, 1);
const Color kGold(0.95f, 0.76f, 0.19f, 1);
const Color kClear(0, 0, 0, 0);

constexpr ButtonLook kButtons = DrawnButtons(24, 12);

std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

// Sector i's view: its middle turned 36 i + 18 degrees clockwise from the top, so that a spin ending on
// 36 i + 18 - 3600 degrees brings it under the pointer.
PirateWheelElement* BuildSector(GameObject* disc, int index) {
    const float degrees = PirateWheel::SECTOR_DEGREES * (static_cast<float>(index) + 0.5f);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const std::string name = "Sector_" + std::to_string(index);
    auto* go = UiObject(name.c_str(), disc);
    engine::RectTransform::Of(go).SetSizeDelta({70, 90});
    engine::RectTransform::Of(go).SetAnchoredPosition(
        {SECTOR_RADIUS * std::sin(radians), SECTOR_RADIUS * std::cos(radians)});
    go->transform().localRotationZ = -degrees;
    auto* element = go->AddComponent<PirateWheelElement>();
    element->icon = BoxImage("Icon", go, {0, 12}, {50, 50}, Color::white(), Touch::PassesThrough);
    element->textReward = Caption("TextReward", go, {0, -30}, 20, "", {70, 26}, kInk);
    return element;
}

GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(PANEL_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* wheel = root->AddComponent<PirateWheel>();
    auto& clips = engine::AudioClipLibrary::Current();
    wheel->spinClip = clips.Load(CLIP);
    wheel->rewardClip = clips.Load(CLIP);
    wheel->openBoxClip = clips.Load(CLIP);

    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, "UI/popup_frame.png");
    auto* face =
        Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    wheel->popup = frame;
    const float top = FRAME_SIZE.y / 2;
    const float bottom = -FRAME_SIZE.y / 2;
    Caption("Title", frame, {0, top - 42}, 32, T("Pirate Wheel"), {FRAME_SIZE.x - 160, 50});
    Button<PirateWheel>(
        "BtnClose", "X", frame, {FRAME_SIZE.x / 2 - 40, top - 40}, {52, 52}, kRed, wheel,
        [](PirateWheel& w) { w.OnClickClose(); }, kButtons);

    // The day's countdown under the title.
    FitCaption("TextRenews", frame, {-80, top - 88}, 22, T("Wheel renews in"), {230, 30});
    wheel->textCountDown = Caption("TextCountDown", frame, {120, top - 88}, 24, "", {160, 30});

    // The wheel: its disc turns with the sector views on it; the pointer stays at the top.
    const float wheelY = top - 130 - DISC / 2;
    auto* disc = Box("CircleWheel", frame, {0, wheelY}, {DISC, DISC}, kWood, "UI/wheel_disc.png",
                     Touch::PassesThrough);
    wheel->circleWheel = disc;
    for (int i = 0; i < PirateWheel::SECTORS; ++i)
        wheel->elements.emplace_back(BuildSector(disc, i));
    Box("Pointer", frame, {0, wheelY + DISC / 2 + 6}, {40, 50}, kGold, "UI/wheel_pointer.png",
        Touch::PassesThrough);

    // The milestone track: a box at every tenth spin along the bar.
    const float trackY = wheelY - DISC / 2 - 60;
    auto* back = Box("ProgressBack", frame, {0, trackY}, {TRACK_WIDTH, 22}, kCell, "UI/bar_back.png",
                     Touch::PassesThrough);
    auto* fill = BoxImage("ProgressBar", back, {0, 0}, {TRACK_WIDTH - 6, 16}, kGreen, Touch::PassesThrough);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = engine::Image::Left;
    fill->SetFillAmount(0);
    wheel->progressBar = fill;
    wheel->textProgress = Caption("TextProgress", frame, {-TRACK_WIDTH / 2 - 26, trackY}, 24, "0", {44, 30});
    for (int k = 0; k < PirateWheel::BOXES; ++k) {
        const float x = -TRACK_WIDTH / 2 + TRACK_WIDTH * static_cast<float>(k + 1) / PirateWheel::BOXES - 20;
        const std::string closedName = "BoxClosed_" + std::to_string(k);
        const std::string openedName = "BoxOpened_" + std::to_string(k);
        auto* closed =
            Box(closedName.c_str(), frame, {x, trackY + 8}, {52, 52}, kWood, "UI/wheel_box_closed.png");
        Tap<PirateWheel>(closed, wheel, [k](PirateWheel& w) { w.OnClickBox(k); });
        auto* opened = Box(openedName.c_str(), frame, {x, trackY + 8}, {52, 52}, kGold,
                           "UI/wheel_box_open.png", Touch::PassesThrough);
        opened->SetActive(false);
        wheel->boxRewardClosedIcons.emplace_back(closed);
        wheel->boxRewardOpenedIcons.emplace_back(opened);
    }

    // The spins: free while the day's free spin waits, else for gems or, while the quota lasts, for a video.
    const float buttonsY = bottom + 150;
    wheel->btnSpinFree = Button<PirateWheel>(
        "BtnSpinFree", T("Free spin"), frame, {0, buttonsY}, {240, 70}, kGreen, wheel,
        [](PirateWheel& w) { w.OnClickTurnWheelFree(); }, kButtons);
    auto* gem = Button<PirateWheel>(
        "BtnSpinGem", "", frame, {-115, buttonsY}, {200, 70}, kGreen, wheel,
        [](PirateWheel& w) { w.OnClickTurnWheelGem(); }, kButtons);
    Caption("Caption", gem, {-26, 0}, 26, T("Spin") + " " + std::to_string(PirateWheel::GEM_PRICE), {110, 60},
            Color::white());
    BoxImage("GemIcon", gem, {50, 0}, {40, 40}, Color::white(), Touch::PassesThrough)->gameObject();
    Style(gem->FindChild("GemIcon"), "UI/hud_gem.png");
    wheel->btnSpinGem = gem;
    auto* ads = Button<PirateWheel>(
        "BtnSpinAds", T("Watch ad"), frame, {115, buttonsY}, {200, 70}, kBlue, wheel,
        [](PirateWheel& w) { w.OnClickTurnWheelAds(); }, kButtons);
    wheel->btnSpinAds = ads;
    // The ad spins left today, shown with the ad button.
    wheel->textAdsRemaining = FitCaption("TextAdsRemaining", ads, {0, -56}, 20, "", {200, 28});

    // While the wheel turns nothing of the panel takes a touch.
    auto* block = Box("RaycastBlock", root, {0, 0}, REFERENCE_SCREEN, kClear);
    Anchor(block, {0.5f, 0.5f});
    block->SetActive(false);
    wheel->raycastBlock = block;

    PopupGiftInfo* info = BuildPopupGiftInfo(root, 3);
    wheel->popupInfo = info;
    wheel->popupGift = BuildPopupGift(root, false);
    return root;
}

} // namespace

void RegisterPirateWheelInterfaceTemplates() {
    engine::Engine::Current().RegisterTemplate(PANEL_TEMPLATE, BuildPanel);
}

PopupTemplate PirateWheelPopupTemplate() {
    return PirateWheel::TemplateOf(PANEL_TEMPLATE);
}

} // namespace game
