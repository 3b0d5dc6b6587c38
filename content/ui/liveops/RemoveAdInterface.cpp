// The remove-ads offer and its HUD button: plain boxes and labels until pictures exist.
#include "content/ui/liveops/RemoveAdInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/ads/RemoveAdController.h"
#include "liveops/panels/RemoveAdPanel.h"

#include <functional>
#include <string>
#include <utility>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Vector2 FRAME_SIZE{480, 520};
constexpr Vector2 NOTICE_SIZE{440, 320};
// Above the popup layer (200) and below the flying icons' overlay (300).
constexpr int OFFER_ORDER = 250;

const Color kDim(0, 0, 0, 0.45f);
const Color kGold(0.95f, 0.75f, 0.2f, 1);

// Plain buttons with captions shrinking to fit.
constexpr ButtonLook kButtonLook = PlainButtons(22, 10);

// A frame with its face and title; the frame is the body that scales.
GameObject* Frame(GameObject* root, const char* name, Vector2 size, const std::string& title) {
    auto* edge = Box(name, root, {0, 0}, size, kFrameEdge);
    Box("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame, Touch::PassesThrough);
    FitCaption("Title", edge, {0, size.y / 2 - 40}, 30, title, {size.x - 120, 52});
    return edge;
}

engine::Text* Line(const char* name, GameObject* parent, Vector2 position, int size, const std::string& text,
                   Vector2 box = {FRAME_SIZE.x - 60, 70}) {
    return FitCaption(name, parent, position, size, text, box);
}
} // namespace

void OverPopups(GameObject* root) {
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = OFFER_ORDER;
    root->AddComponent<engine::GraphicRaycaster>();
}

GameObject* BuildRemoveAdPanel(GameObject* parent) {
    auto* root = FullScreen("RemoveAdPanel", parent);
    // Shown while its opener fades the popup layer out: the panel does not take the layer's alpha.
    root->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    OverPopups(root);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<RemoveAdPanel>();
    auto* frame = Frame(root, "Popup", FRAME_SIZE, GameUtils::GetTranslateText("Remove ads"));
    frame->transform().SetLocalScale(0);
    panel->popup = frame;
    panel->btnClose = Button<RemoveAdPanel>(
        "ButtonClose", "X", frame, {FRAME_SIZE.x / 2 - 40, FRAME_SIZE.y / 2 - 40}, {56, 56}, kRed, panel,
        [](RemoveAdPanel& p) { p.OnClickClose(); }, kButtonLook);

    // The ads-off mark of the Removed and Removed-today states.
    auto* status = Box("Status", frame, {0, 140}, {220, 48}, kGreen, Touch::PassesThrough);
    FitCaption("Caption", status, {0, 0}, 22, GameUtils::GetTranslateText("No ads"), {210, 44},
               Color::white());
    panel->status = status;
    panel->suggestText =
        Line("SuggestText", frame, {0, 120}, 24, GameUtils::GetTranslateText("Remove Ads Suggest"));
    panel->removedText =
        Line("RemovedText", frame, {0, 60}, 24, GameUtils::GetTranslateText("Removed Ads Text"));
    panel->removeTodayText = Line("RemoveTodayText", frame, {0, 60}, 22, "");
    panel->showAds =
        Line("ShowAds", frame, {0, 50}, 20, GameUtils::GetTranslateText("An ad follows"), {420, 36})
            ->gameObject();

    // The ad-free period's time left, and in its place once it ends the wait for the next interstitial.
    auto* countdown = Box("Countdown", frame, {0, -20}, {260, 48}, kCell, Touch::PassesThrough);
    panel->countDownText = FitCaption("CountDownText", countdown, {0, 0}, 26, "", {250, 44});
    panel->countdown = countdown;
    auto* cooldown = Box("CooldownAdFull", frame, {0, -20}, {360, 44}, kCell, Touch::PassesThrough);
    panel->cooldownText = FitCaption("CooldownText", cooldown, {0, 0}, 22, "", {350, 40});
    panel->cooldownAdFull = cooldown;

    panel->btnWatchAd = Button<RemoveAdPanel>(
        "ButtonWatchAd", "", frame, {-110, -150}, {200, 72}, kGreen, panel,
        [](RemoveAdPanel& p) { p.OnClickWatchAds(); }, kButtonLook);
    panel->textWatchAds = panel->btnWatchAd.Get()->GetChild(0)->GetComponent<engine::Text>();
    // The video mark beside the caption, dimmed with it while no video is ready.
    Box("Icon", panel->btnWatchAd.Get(), {-86, 26}, {22, 22}, kGold, Touch::PassesThrough);
    panel->btnBuyIAP = Button<RemoveAdPanel>(
        "ButtonBuyIAP", GameUtils::GetTranslateText("Buy gems"), frame, {110, -150}, {200, 72}, kBlue, panel,
        [](RemoveAdPanel& p) { p.OnClickBuyIAP(); }, kButtonLook);
    panel->btnConfirm = Button<RemoveAdPanel>(
        "ButtonConfirm", GameUtils::GetTranslateText("OK"), frame, {0, -150}, {200, 72}, kGreen, panel,
        [](RemoveAdPanel& p) { p.OnClickConfirm(); }, kButtonLook);

    // The notice on closing the day's first offer, over the whole panel.
    auto* notice = FullScreen("PanelNoti", root);
    Panel("Dim", notice, kDim);
    auto* noticeBody = Frame(notice, "PopupNoti", NOTICE_SIZE, GameUtils::GetTranslateText("Remove ads"));
    noticeBody->transform().SetLocalScale(0);
    Line("NoticeText", noticeBody, {0, 20}, 22, GameUtils::GetTranslateText("Remove Ads Notice"),
         {NOTICE_SIZE.x - 50, 110});
    Button<RemoveAdPanel>(
        "ButtonCloseNoti", "X", noticeBody, {NOTICE_SIZE.x / 2 - 40, NOTICE_SIZE.y / 2 - 40}, {56, 56}, kRed,
        panel, [](RemoveAdPanel& p) { p.OnClickCloseNoti(); }, kButtonLook);
    Button<RemoveAdPanel>(
        "ButtonOkNoti", GameUtils::GetTranslateText("OK"), noticeBody, {0, -100}, {180, 64}, kGreen, panel,
        [](RemoveAdPanel& p) { p.OnClickOkNoti(); }, kButtonLook);
    notice->SetActive(false);
    panel->panelNoti = notice;
    panel->popupNoti = noticeBody;
    return root;
}

void BuildRemoveAdButton(GameObject* hud, GameObject* topBar) {
    auto* controller = hud->AddComponent<RemoveAdController>();
    auto* button = Button<RemoveAdController>(
        "BtnRemoveAd", GameUtils::GetTranslateText("No ads"), topBar, {234, -410}, {64, 64}, kBlue,
        controller, [](RemoveAdController& c) { c.OnClickBtn(); }, kButtonLook);
    auto* badge = Box("Status", button, {22, 24}, {18, 18}, kRed, Touch::PassesThrough);
    button->SetActive(false);
    controller->btnRemoveAd = button;
    controller->btnStatus = badge;
    // The offer is found when the button opens it.
    RemoveAdController::SetOfferOpener([](std::function<void()> onClose, bool adsFullActive) {
        if (RemoveAdPanel* panel = RemoveAdPanel::Instance())
            panel->ShowPanel(std::move(onClose), adsFullActive);
    });
}

} // namespace game
