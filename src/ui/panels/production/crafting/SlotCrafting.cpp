// A queue slot's states, countdown, finish-now, cancel and collection.
#include "ui/panels/production/crafting/SlotCrafting.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "objects/buildings/TimedCollect.h"
#include "objects/buildings/production/ToolCollect.h"
#include "ui/framework/ItemIcon.h"
#include "ui/framework/ItemProp.h"
#include "ui/panels/production/CraftingUI.h"

#include <algorithm>

namespace game {

namespace {

// Runs one queue slot from binding to collection. Init keeps a copy of the entry, and toolState
// looks up the live one from it at each use, so clicks and countdown do nothing once the entry is
// gone. Until the entry is done, CountDown redraws the slot every second through Refresh; when the
// time is up it only sends OnAlterCrafting, and the slot turns ready when Init is called again.
// Cancelling, finishing and collecting change the data first, then send their messages, then save.
void Show(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// For a reference to a GameObject the plain overload above is preferred, so this one serves
// components and switches the object they sit on.
template <class C> void Show(const engine::WeakRef<C>& part, bool active) {
    if (C* component = part.Get()) component->gameObject()->SetActive(active);
}

void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(clip);
}

// Limits before narrowing, as a plain cast could wrap: 3,000,000,000 seconds becomes 2,147,483,647
// rather than a negative number.
int32_t Clamp32(std::int64_t seconds) {
    return static_cast<int32_t>(std::clamp<std::int64_t>(seconds, INT32_MIN, INT32_MAX));
}

} // namespace

void SlotCrafting::Awake() {
    Show(btnComplete, false);
}

ToolState* SlotCrafting::toolState() const {
    return bound_ ? DataWrapperTool::FindEntry(*bound_) : nullptr;
}

std::int64_t SlotCrafting::TimeComplete() const {
    const ToolState* entry = toolState();
    if (entry == nullptr || data == nullptr) return TimeManager::UnixTimeNow();
    // The craft time is in minutes and is widened before the multiplication: a stamp of 1,000 and
    // a craft time of 5 give 1,000 + 300 = 1,300.
    return static_cast<std::int64_t>(entry->timeStampCreate) +
           static_cast<std::int64_t>(data->craftTime) * 60;
}

// Reads the icon rather than the clock, so an entry whose time has run out counts as done only
// after Init has shown it as ready.
bool SlotCrafting::IsComplete() const {
    const engine::GameObject* ready = readyIcon.Get();
    return ready != nullptr && ready->activeSelf();
}

void SlotCrafting::Init(ToolState* entry) {
    // The old countdown stops before the binding changes; otherwise it would go on beside the one
    // started below.
    StopCoroutine(countDown_);
    bound_.reset();
    if (entry != nullptr) bound_ = *entry;
    data = entry != nullptr ? ConfigWrapperItem::GetToolData(entry->id) : nullptr;
    if (entry == nullptr) {
        Hide();
        return;
    }
    const std::int64_t now = TimeManager::UnixTimeNow();
    if (engine::Image* picture = icon.Get()) {
        LoadIcon(picture, entry->id, this);
        picture->gameObject()->SetActive(true);
    }
    if (now < TimeComplete()) {
        Show(readyIcon, false);
        Refresh(now);
        if (gameObject()->activeInHierarchy()) countDown_ = StartCoroutine(CountDown());
        return;
    }
    Show(btnCancel, false);
    Show(btnComplete, false);
    Show(readyIcon, true);
    if (engine::Text* label = textReady.Get()) label->text = GameUtils::GetTranslateText("Ready");
    Show(textTime, false);
}

void SlotCrafting::Refresh(std::int64_t now) {
    const ToolState* entry = toolState();
    // The stamp is the start time and may lie ahead: with a stamp of 1,000, second 999 offers
    // cancel, and second 1,000 shows the time and the finish button.
    const bool started = entry != nullptr && now >= entry->timeStampCreate;
    Show(textTime, started);
    Show(btnComplete, started);
    Show(btnCancel, !started);
    const int32_t left = Clamp32(TimeComplete() - now);
    Show(iconGem, !TimedCollect::IsFreeSkip(left));
    if (engine::Text* label = textPriceComplete.Get()) label->text = TimedCollect::PriceText(left);
    if (engine::Text* label = textTime.Get()) label->text = Utils::FormatTimeSecond(left);
}

engine::Routine SlotCrafting::CountDown() {
    while (toolState() != nullptr) {
        const std::int64_t now = TimeManager::UnixTimeNow();
        if (now >= TimeComplete()) {
            // The panel binds the slot again, now as done.
            Send(Message::Of<ZelMessageType::OnAlterCrafting>());
            co_return;
        }
        Refresh(now);
        co_await engine::WaitSecondsRealtime{1};
    }
}

void SlotCrafting::Release() {
    StopCoroutine(countDown_);
    bound_.reset();
    data = nullptr;
}

void SlotCrafting::Hide() {
    StopCoroutine(countDown_);
    bound_.reset();
    data = nullptr;
    Show(icon, false);
    Show(textTime, false);
    Show(readyIcon, false);
    Show(btnComplete, false);
    Show(btnCancel, false);
}

void SlotCrafting::OnClickComplete() {
    if (toolState() == nullptr) return;
    const int32_t left = Clamp32(TimeComplete() - TimeManager::UnixTimeNow());
    // Only a paid skip is announced with OnFinishTime; a free one goes straight to completion, and
    // too few gems end the click here.
    switch (TimedCollect::PaySkip(left, SKIP_SOURCE)) {
    case TimedCollect::SkipPayment::NotEnoughGems:
        return;
    case TimedCollect::SkipPayment::Paid:
        Send(Message::Of<ZelMessageType::OnFinishTime>({FINISH_TIME_SOURCE}));
        break;
    case TimedCollect::SkipPayment::Free:
        break;
    }
    ForceComplete();
}

void SlotCrafting::ForceComplete() {
    ToolState* entry = toolState();
    if (entry == nullptr) return;
    DataWrapperTool::ForceCompleteTool(entry);
    // Copied again because the lookup goes by item and stamp: a copy from before the completion
    // might no longer find the entry.
    bound_ = *entry;
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
    Save();
    Play(finishGemClip);
}

void SlotCrafting::OnClickCancel() {
    ToolState* entry = toolState();
    // The display refreshes once a second, so the cancel button can outlast the start by a moment;
    // the clock decides here.
    if (entry == nullptr || TimeManager::UnixTimeNow() >= entry->timeStampCreate) return;
    DataWrapperTool::CancelCraftTool(entry);
    Release();
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
    // Saved with the island: the materials given back and the entry removed must reach the files together.
    Save();
}

bool SlotCrafting::Harvest() {
    ToolState* entry = toolState();
    if (!IsComplete() || entry == nullptr) return false;
    // Copied now because the entry may be gone after Collect, while the id is still needed for the
    // spawned item.
    const std::string id = entry->id;
    if (!ToolCollect::HasRoom(id)) {
        if (ConfigWrapperItem::IsFood(id))
            if (CraftingUI* panel = CraftingUI::ExistingInstance()) panel->Close();
        ToolCollect::ShowNoRoom(id);
        return false;
    }
    if (!ToolCollect::Collect(entry)) return false;
    // Unbound before the messages go out, so a listener that checks this slot finds it without an
    // entry.
    Release();
    const engine::Vector3 at = transform().position();
    ItemProp::Spawn(id, 1, engine::Vector2{at.x, at.y}, true);
    Show(icon, false);
    Show(readyIcon, false);
    Play(harvestClip);
    Send(Message::Of<ZelMessageType::OnCollectToolCraft>());
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
    Save();
    return true;
}

} // namespace game
