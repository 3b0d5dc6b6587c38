// The chest panel.
#include "ui/panels/chest/OpenChestPanel.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "data/records/sheets/ResourceData.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/panels/chest/BubbleChest.h"
#include "ui/panels/chest/ChestElement.h"
#include "ui/panels/chest/OpenChest.h"

namespace game {

namespace {

// Presents a chest with its price, chances and floating bubbles, then hands the paid rewards to
// the opening view. Show stores the open callback, fills the panel through InitPanel and starts a
// FloatBubble routine for each live bubble; the open button merely runs that callback.
// PopupGiftInit later stops the floating, hides the chest and starts the view. The id kept by
// InitPanel links the two stages, as it chooses the box to open.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// The first reward of list `row`, none when the row has no such list or it is empty.
const CountObject* FirstReward(const ResourceData& data, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= data.randomRewards.size()) return nullptr;
    const auto& list = data.randomRewards[static_cast<std::size_t>(row)].array;
    // The pointer leads into the design row's own list, so it may be used only as long as that row
    // lives unchanged.
    return list.empty() ? nullptr : &list.front();
}

} // namespace

int OpenChestPanel::ChestKind(const std::string& chestId) {
    if (chestId == "r_002") return 0;
    if (chestId == "r_003") return 1;
    if (chestId == "r_004") return 2;
    return -1;
}

int OpenChestPanel::ChanceOf(const ResourceData& data, int row) {
    if (FirstReward(data, row) == nullptr) return -1;
    const auto& rates = data.randomRates;
    const auto index = static_cast<std::size_t>(row);
    // The draw reaches list k only through rate k, or, for the list after the last rate, through none.
    if (index > rates.size()) return -1;
    // The rates are cumulative. With rates 50 and 80 and three filled lists, the chances are 50,
    // 80 - 50 = 30 and 100 - 80 = 20; a fourth list has index 3, above the 2 rates, and gets -1.
    const int upTo = index < rates.size() ? rates[index] : 100;
    const int from = index > 0 ? rates[index - 1] : 0;
    return upTo - from;
}

void OpenChestPanel::Show(const std::string& chestId, std::function<void()> onOpen) {
    gameObject()->SetActive(true);
    SetActive(chest2, false);
    SetActive(chest3, false);
    SetActive(chest4, false);
    if (OpenChest* view = popupOpen.Get()) view->gameObject()->SetActive(false);
    openChest = std::move(onOpen);
    // Must precede the loop below, because it sets each bubble's scale to zero and the tweens
    // there grow it from that.
    InitPanel(chestId);
    // Ends the routines of an earlier Show, so that no bubble is moved by two at once.
    StopFloating();
    for (std::size_t j = 0; j < bubbles.size(); ++j) {
        BubbleChest* bubble = bubbles[j].Get();
        if (bubble == nullptr) continue;
        engine::Transform& t = bubble->transform();
        engine::Tweens::Kill(t);
        // The bubbles reach full size one after another: the first at once, the fifth after 0.4
        // seconds, the ninth after 0.8.
        engine::Tweens::Scale(t, 1.0f, BUBBLE_SCALE_STEP * static_cast<double>(j));
        // A float cut off halfway leaves the bubble displaced, and the moves are relative, so each
        // showing starts from the fixed place. Bubbles beyond the nine positions stay where they
        // are.
        if (j < startPos.size()) t.localPosition = startPos[j];
        floating_.push_back(StartCoroutine(FloatBubble(j)));
    }
}

void OpenChestPanel::InitPanel(const std::string& chestId) {
    id = chestId;
    const int kind = ChestKind(chestId);
    SetActive(chest2, kind == 0);
    SetActive(chest3, kind == 1);
    SetActive(chest4, kind == 2);
    if (engine::Image* glow = fxChest.Get()) {
        glow->gameObject()->SetActive(kind >= 0);
        // The test also guards the index: a kind of -1 cast to an unsigned size would lie far
        // outside the three sprites.
        if (kind >= 0) glow->sprite = spriteFx[static_cast<std::size_t>(kind)];
    }
    SetActive(popupInfo, false);

    const ResourceData* data = ConfigWrapperResource::GetResourceData(chestId);
    if (data == nullptr) engine::Log::Error("chest panel: no design row for \"" + chestId + "\"");
    // Rows the design row has no list (or no chance) for are hidden, never read past its end.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ChestElement* row = elements[i].Get();
        if (row == nullptr) continue;
        const int chance = data != nullptr ? ChanceOf(*data, static_cast<int>(i)) : -1;
        row->gameObject()->SetActive(chance >= 0);
        // A chance of 0 or more proves that the list has a first reward, since ChanceOf gives -1
        // without one; that is why the pointer is used untested.
        if (chance >= 0) row->InitData(*FirstReward(*data, static_cast<int>(i)), chance);
    }
    for (std::size_t j = 0; j < bubbles.size(); ++j) {
        BubbleChest* bubble = bubbles[j].Get();
        if (bubble == nullptr) continue;
        // Bubbles depend on the reward alone, so a list that no rate leads to has its chance row
        // hidden but can still have a bubble.
        const CountObject* reward = data != nullptr ? FirstReward(*data, static_cast<int>(j)) : nullptr;
        bubble->gameObject()->SetActive(reward != nullptr);
        if (reward != nullptr) bubble->InitData(*reward);
        // Only Show starts the growth from zero, so a call to InitPanel on its own leaves the
        // bubbles invisible.
        bubble->transform().localScale = {0, 0, 0};
    }
    // Without a design row a default cost stands in, and the price code below needs no null test.
    const CountObject cost = data != nullptr ? data->cost : CountObject{};
    if (engine::Image* price = iconBtn.Get())
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            // The button's image may be gone by the time the icon arrives, so the callback checks
            // it again.
            engine::WeakRef<engine::Image> weak(price);
            sprites->GetIconSprite(
                cost.id,
                [weak](engine::SpritePtr sprite) {
                    if (engine::Image* image = weak.Get(); image != nullptr && sprite) image->sprite = sprite;
                },
                this);
        }
    if (engine::Text* label = quantityBtnText.Get()) label->text = std::to_string(cost.count);
}

engine::Routine OpenChestPanel::FloatBubble(std::size_t index) {
    // The pause lets the bubble finish growing first. The loop after it has no end of its own: it
    // runs until StopFloating stops it or the bubble is gone.
    co_await engine::WaitSecondsRealtime{FLOAT_START_DELAY};
    engine::Random& random = engine::Random::Instance();
    while (true) {
        BubbleChest* bubble = index < bubbles.size() ? bubbles[index].Get() : nullptr;
        if (bubble == nullptr) co_return;
        const float seconds = random.Range(FLOAT_MIN_SECONDS, FLOAT_MAX_SECONDS);
        // Either sign is possible. With 1.5 seconds and -6, the bubble sinks by 6 in 1.5 seconds
        // and rises by 6 in the next 1.5, so the rounds do not add up to a drift.
        const float dy = random.Range(-FLOAT_HEIGHT, FLOAT_HEIGHT);
        engine::Transform& t = bubble->transform();
        // Tween and wait both use real time; on different clocks a slowed or paused game would
        // start the way back before the way out had ended.
        engine::Tweens::MoveLocalY(t, dy, seconds).SetRelative().SetClock(engine::TweenClock::Real);
        co_await engine::WaitSecondsRealtime{seconds};
        // The bubble may have been destroyed during the wait, and the transform reference taken
        // above would then be dangling.
        if (bubbles[index].Get() == nullptr) co_return;
        engine::Tweens::MoveLocalY(t, -dy, seconds).SetRelative().SetClock(engine::TweenClock::Real);
        co_await engine::WaitSecondsRealtime{seconds};
    }
}

void OpenChestPanel::StopFloating() {
    // Both halves are needed: a stopped routine leaves its current tween moving the bubble, while
    // a killed tween alone would be followed by the routine's next one.
    for (const auto& handle : floating_)
        StopCoroutine(handle);
    floating_.clear();
    for (const auto& entry : bubbles)
        if (BubbleChest* bubble = entry.Get()) engine::Tweens::Kill(bubble->transform());
}

bool OpenChestPanel::HasOpeningView() const {
    return popupOpen.Get() != nullptr;
}

void OpenChestPanel::PopupGiftInit(const std::vector<CountObject>& rewards) {
    StopFloating();
    SetActive(chest2, false);
    SetActive(chest3, false);
    SetActive(chest4, false);
    if (engine::Image* glow = fxChest.Get()) glow->gameObject()->SetActive(false);
    if (openClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(openClip);
    // The same 0 to 2 that picks the chest picture is the index into the opening view's boxes, so
    // their order there must match ChestKind.
    const int box = ChestKind(id);
    // A chest kind the view has no box for still opens, without a box: its rewards are paid for.
    if (box < 0) engine::Log::Warning("chest panel: no box for the chest \"" + id + "\"");
    if (OpenChest* view = popupOpen.Get()) view->Init(rewards, box, EARN_SOURCE);
}

void OpenChestPanel::OnClickOpen() {
    if (openChest) openChest();
}

void OpenChestPanel::ShowInfo() {
    if (engine::GameObject* info = popupInfo.Get()) info->SetActive(!info->activeSelf());
}

void OpenChestPanel::Close() {
    // Nothing of the floating is kept for later, as Show starts it afresh from the fixed
    // positions.
    StopFloating();
    if (engine::GameObject* root = popup.Get()) engine::Tweens::Kill(root->transform());
    gameObject()->SetActive(false);
}

} // namespace game
