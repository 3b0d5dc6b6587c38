// The gift-code popup.
#include "platform/panels/GiftCodePanel.h"

#include "engine/base/Log.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tweens.h"
#include "platform/VornController.h"
#include "progression/rewards/PopupGift.h"

#include <algorithm>

namespace game {

namespace {
// Takes a typed code through redemption and switches the popup between entry, waiting, failure and
// reward. OnClickRedeem raises the block panel and sends the code; the success or failure
// callback, or else the time-out, lowers the block. A success goes to PopupGift as a list of
// counted items, while a failure swaps the redeem button for the retry button until OnClickRetry
// swaps them back.
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
} // namespace

void GiftCodePanel::Show() {
    // One instance serves the whole scene, so whatever the last opening left, such as a failure
    // with its retry button, is reset before the panel becomes active.
    if (engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify("");
    if (engine::Text* warning = textWarning.Get()) warning->gameObject()->SetActive(false);
    SetShown(failPanel, false);
    SetShown(retryBtn, false);
    SetShown(blockPanel, false);
    if (PopupGift* gift = popupGift.Get()) gift->gameObject()->SetActive(false);
    SetShown(redeemBtn, true);
    gameObject()->SetActive(true);
    ScaleIn(popup.Get(), false, SHOW_SECONDS);
}

void GiftCodePanel::OnClickRedeem() {
    const engine::InputField* field = inputField.Get();
    const std::string code = field != nullptr ? field->text() : std::string();
    engine::Text* warning = textWarning.Get();
    if (code.empty()) {
        if (warning != nullptr) {
            engine::Transform& t = warning->transform();
            warning->gameObject()->SetActive(true);
            // Tweens of an earlier tap are stopped first, or they would go on writing the scale
            // and alpha that are reset below. The warning then grows from half size and fades in
            // from alpha 0, both over WARNING_SECONDS.
            engine::Tweens::Kill(t);
            engine::Tweens::Kill(warning);
            t.SetLocalScale(0.5f);
            engine::Color colour = warning->color;
            colour.a = 0;
            warning->color = colour;
            warning->FadeAlpha(1, WARNING_SECONDS);
            engine::Tweens::Scale(t, 1.0f, WARNING_SECONDS);
        }
        return;
    }
    if (warning != nullptr) warning->gameObject()->SetActive(false);
    VornController* vorn = VornController::Instance();
    if (vorn == nullptr) {
        OnRedeemFailed("The gift service is not available");
        return;
    }
    // The answer may come after the panel is gone with its scene; the callbacks then find an empty
    // reference and do nothing.
    engine::WeakRef<GiftCodePanel> self(this);
    // The block goes up before the request, so that a callback run during the call itself can
    // still lower it.
    SetShown(blockPanel, true);
    vorn->RedeemGiftCode<Pack>(
        code,
        [self](const Pack& pack) {
            if (GiftCodePanel* panel = self.Get()) panel->OnRedeemSuccess(pack);
        },
        [self](const std::string& message) {
            if (GiftCodePanel* panel = self.Get()) panel->OnRedeemFailed(message);
        });
    StopCoroutine(blockTimeout_);
    blockTimeout_ = StartCoroutine(LiftBlockLater());
}

// An answer does not stop this wait, which may therefore hide a block that is already down. Nor
// does the time-out cancel the request: an answer that comes later is still handled.
engine::Routine GiftCodePanel::LiftBlockLater() {
    co_await engine::WaitSeconds{BLOCK_SECONDS};
    SetShown(blockPanel, false);
}

void GiftCodePanel::OnRedeemSuccess(const Pack& pack) {
    SetShown(blockPanel, false);
    if (PopupGift* gift = popupGift.Get())
        gift->Init(GetRewardData(pack), 3, "giftCode", "Giftcode");
    else
        engine::Log::Error("the gift-code popup has no reward popup: the gift is not shown");
}

void GiftCodePanel::OnRedeemFailed(const std::string& message) {
    SetShown(blockPanel, false);
    SetShown(failPanel, true);
    if (engine::Text* text = failMessage.Get()) text->text = message;
    SetShown(redeemBtn, false);
    SetShown(retryBtn, true);
}

std::vector<CountObject> GiftCodePanel::GetRewardData(const Pack& pack) {
    std::vector<CountObject> rewards;
    // Items and amounts are paired by index up to the shorter list: 3 items with 2 amounts give 2
    // rewards, and the third item is dropped with a warning.
    const std::size_t count = std::min(pack.items.size(), pack.amounts.size());
    if (count != pack.items.size())
        engine::Log::Warning("a gift names " + std::to_string(pack.items.size()) + " items but " +
                             std::to_string(pack.amounts.size()) + " amounts: the unmatched are left out");
    for (std::size_t i = 0; i < count; ++i)
        rewards.emplace_back(pack.items[i], pack.amounts[i]);
    return rewards;
}

void GiftCodePanel::OnClickRetry() {
    SetShown(failPanel, false);
    SetShown(redeemBtn, true);
    SetShown(retryBtn, false);
    if (engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify("");
}

void GiftCodePanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame, {}, SHOW_SECONDS);
    else
        gameObject()->SetActive(false);
}

} // namespace game
