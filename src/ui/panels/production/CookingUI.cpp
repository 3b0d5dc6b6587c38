// The cooking panel: the pots' fill and lock, the material slots and the payout.
#include "ui/panels/production/CookingUI.h"

#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/CookingState.h"
#include "data/records/sheets/MaterialData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "liveops/ads/AdsController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "progression/quests/QuestPanel.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>

namespace game {

namespace {

// Points straight into the saved building state, so writing through it changes what the next save
// stores. It is null when the building has no state, and growing the list can move the records, so
// callers fetch it again instead of keeping it.
std::vector<CookingState>* Pots() {
    BuildingState* state = DataWrapperBuilding::GetBuildingState(CookingUI::COOKING_BUILDING);
    return state == nullptr ? nullptr : &state->cookingStates;
}

void Send(Message message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

engine::Vector2 OverlayPoint(engine::GameObject* object) {
    if (object == nullptr) return {};
    const engine::Vector3 at = object->transform().position();
    return {at.x, at.y};
}

} // namespace

// The pot.

CookingState* SliderEnergy::Record() const {
    std::vector<CookingState>* pots = Pots();
    // potIndex is checked on each call, since the saved list can be shorter than the number of
    // pots until CookingUI::Init extends it.
    if (pots == nullptr || potIndex < 0 || potIndex >= static_cast<int>(pots->size())) return nullptr;
    return &(*pots)[static_cast<std::size_t>(potIndex)];
}

int32_t SliderEnergy::TimeComplete() const {
    const CookingState* record = Record();
    // Without a record the answer is the present moment, which leaves no time to wait.
    if (record == nullptr) return TimeManager::UnixTimeNow();
    // timeRefresh counts minutes and the stamps count seconds: a stamp of 1000000 with a
    // timeRefresh of 5 ends at 1000300. A stamp of 0, as in a pot that is not cooling down, gives
    // a moment long past.
    return record->timeStampRefresh + timeRefresh * 60;
}

// Brings the pot in line with its record: before TimeComplete it is locked and counting down,
// afterwards it is open for filling. It is run again after each change of that state.
void SliderEnergy::Init(int index) {
    potIndex = index;
    CookingState* record = Record();
    if (record == nullptr) return;
    const int32_t now = TimeManager::UnixTimeNow();
    // Ends the timer chain of an earlier Init, so that only one countdown runs per pot.
    StopCountDown();
    if (now < TimeComplete()) {
        // False when the clock reads earlier than the stamp, for instance after the device time
        // was set back; the timer text and skip button then stay hidden although the pot is
        // locked.
        const bool started = now >= record->timeStampRefresh;
        if (engine::Text* text = textCountDown.Get()) text->gameObject()->SetActive(started);
        if (engine::GameObject* skip = btnSkip.Get()) skip->SetActive(started);
        CountDown();
    } else {
        // A full pot whose wait is over starts again from an empty record. A partly filled one
        // keeps its energy, so progress survives reopening the panel.
        if (record->currentEnergy == CookingUI::POT_CAPACITY) *record = CookingState{};
        if (engine::GameObject* skip = btnSkip.Get()) skip->SetActive(false);
        if (engine::Text* text = textCountDown.Get()) text->gameObject()->SetActive(false);
        CookingUI::SavePots();
    }
    if (engine::Slider* bar = sliderEnergy.Get())
        bar->SetValueWithoutNotify(static_cast<float>(record->currentEnergy) / CookingUI::POT_CAPACITY);
    currentEnergy = record->currentEnergy;
}

// Runs once and then schedules itself again a second later. The chain ends when the pot is hidden,
// loses its record or finishes waiting, and Init starts it anew.
void SliderEnergy::CountDown() {
    const CookingState* record = Record();
    if (record == nullptr || !gameObject()->activeInHierarchy()) return;
    const int32_t now = TimeManager::UnixTimeNow();
    if (now >= TimeComplete()) {
        // The pot does not reset itself here: CookingUI::Handle finds it by this object, clears
        // the record and calls Init.
        Send(Message::Of<ZelMessageType::OnAlterCooking>(SceneObjectPayload{gameObject()}));
        return;
    }
    const int32_t left = TimeComplete() - now;
    if (engine::Text* text = textCountDown.Get()) {
        // Shows the text that Init may have left hidden, once the clock has caught up with the
        // stamp.
        if (now >= record->timeStampRefresh) text->gameObject()->SetActive(true);
        text->text = Utils::FormatTimeSecond(left);
    }
    // Uses the same limit as OnClickSkip, so the caption matches what a click will do.
    if (engine::Text* skip = textSkip.Get())
        skip->text = GameUtils::GetTranslateText(left > FREE_SKIP_SECONDS ? "Skip" : "Free");
    // The callback fires later, when the pot may be gone, so it holds a weak reference.
    const engine::WeakRef<SliderEnergy> self(this);
    countDown_ = ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (SliderEnergy* pot = self.Get()) pot->CountDown();
        },
        1, true);
}

void SliderEnergy::Release() {
    // The countdown is stopped first, so that it cannot announce the same end a second time.
    StopCountDown();
    Send(Message::Of<ZelMessageType::OnAlterCooking>(SceneObjectPayload{gameObject()}));
}

void SliderEnergy::OnClickSkip() {
    if (Record() == nullptr) return;
    // The time left is worked out at the click, not taken from the caption, which can be up to a
    // second old. At or below the limit the pot is released without a video.
    if (TimeComplete() - TimeManager::UnixTimeNow() <= FREE_SKIP_SECONDS) {
        Release();
        return;
    }
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    const engine::WeakRef<SliderEnergy> self(this);
    ads->ShowVideoReward(
        [self] {
            // The pot is released only once the reward callback arrives. The view is logged even
            // if the pot has been destroyed meanwhile.
            if (SliderEnergy* pot = self.Get()) pot->Release();
            FirebaseServiceController::LogAdsView(ADS_PLACEMENT);
            if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(ADS_PLACEMENT);
            if (AdsController* controller = AdsController::Instance())
                controller->OnWatchAdsCompleted(ADS_PLACEMENT);
        },
        nullptr);
}

// origin is the total after the addition, so the bar runs from origin - amountToAdd up to origin:
// with 70, 20 and 100 it moves from 0.5 to 0.7.
void SliderEnergy::UpdateProgress(int origin, int amountToAdd, int maxEnergy,
                                  std::function<void()> completeTween) {
    engine::Slider* bar = sliderEnergy.Get();
    if (origin > maxEnergy) {
        if (bar) bar->SetValueWithoutNotify(static_cast<float>(origin) / static_cast<float>(maxEnergy));
        // A total above the maximum is shown at once, and completeTween is not called on this
        // path.
        return;
    }
    // A quick second click starts a new fill while the old one is running; the old tween is ended
    // so that two do not drive the same bar.
    addEnergyTween.Kill();
    // The time grows with the amount up to a ceiling, so large additions do not take long; a
    // negative amount is applied without animation.
    const double seconds =
        amountToAdd < 0 ? 0.0 : std::min<double>(amountToAdd * FILL_SECONDS_PER_POINT, MAX_FILL_SECONDS);
    const engine::WeakRef<engine::Slider> weakBar(bar);
    addEnergyTween = engine::Tweens::Value(0, amountToAdd, seconds,
                                           [weakBar, origin, amountToAdd, maxEnergy](int v) {
                                               if (engine::Slider* slider = weakBar.Get())
                                                   slider->SetValueWithoutNotify(
                                                       static_cast<float>(origin - amountToAdd + v) /
                                                       static_cast<float>(maxEnergy));
                                           })
                         .SetEase(engine::Ease::Linear)
                         .SetTarget(engine::TweenTarget(this))
                         .OnComplete(std::move(completeTween));
}

// The material slot.

void Slot::Init(std::function<void()> action, int quantity) {
    clickCook = std::move(action);
    UpdateText(quantity);
    const auto* sprites = ManagerContainer::FindManager<SpriteController>();
    // The action and the count are already set here, so a slot without an id or a sprite source
    // still works and just keeps its present icon.
    if (sprites == nullptr || slotID.empty()) return;
    const engine::WeakRef<engine::Image> target(icon.Get());
    sprites->GetIconSprite(
        slotID,
        [target](engine::SpritePtr sprite) {
            if (engine::Image* image = target.Get(); image != nullptr && sprite)
                image->sprite = std::move(sprite);
        },
        this);
}

void Slot::UpdateText(int quantity) {
    if (engine::Text* text = textQuantity.Get()) text->text = std::to_string(quantity);
    grey_ = quantity == 0;
    if (engine::Image* image = icon.Get())
        image->material = grey_ ? grayMaterial : engine::Material::Default();
}

// The panel.

void CookingUI::SavePots() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void CookingUI::OnEnable() {
    ProductionPanel::OnEnable();
    // Subscribed after the base class is enabled and unsubscribed before it is disabled, so
    // cooking messages arrive only while the base part is active.
    cookingSubscription_.Subscribe();
}

void CookingUI::OnDisable() {
    cookingSubscription_.Unsubscribe();
    ProductionPanel::OnDisable();
}

void CookingUI::Init() {
    std::vector<CookingState>* pots = Pots();
    if (pots == nullptr) {
        engine::Log::Error(std::string("the cooking panel found no saved state for '") + COOKING_BUILDING +
                           "'");
        return;
    }
    Open(COOKING_BUILDING);
    for (const engine::WeakRef<Slot>& ref : listSlot) {
        Slot* slot = ref.Get();
        if (slot == nullptr) continue;
        // The slot stores this action, so it refers to both panel and slot weakly.
        const engine::WeakRef<CookingUI> self(this);
        const engine::WeakRef<Slot> weakSlot(slot);
        slot->Init(
            [self, weakSlot] {
                CookingUI* panel = self.Get();
                Slot* target = weakSlot.Get();
                if (panel != nullptr && target != nullptr) panel->OnClickCook(*target);
            },
            DataWrapperItem::GetItem(slot->slotID));
    }
    // Records are appended up to the number of pots and never removed.
    while (pots->size() < sliderEnergies.size())
        pots->push_back(CookingState{});
    // The pots are set up after the list has been extended: each needs its record to exist, and
    // appending can move records already pointed to.
    for (std::size_t i = 0; i < sliderEnergies.size(); ++i)
        if (SliderEnergy* pot = sliderEnergies[i].Get()) pot->Init(static_cast<int>(i));
}

// Picks the fullest pot that still has room, so one pot is finished before another is begun. With
// a maximum of 100 and energies 100, 40, 70, 70 it returns 2, as a tie goes to the lower index. It
// returns -1 when all are full or there is no state.
int CookingUI::GetIndexSlider() const {
    const std::vector<CookingState>* pots = Pots();
    if (pots == nullptr) return -1;
    int best = -1;
    const std::size_t count = std::min(pots->size(), sliderEnergies.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int energy = (*pots)[i].currentEnergy;
        if (energy == maxEnergy) continue;
        if (best == -1 || energy > (*pots)[static_cast<std::size_t>(best)].currentEnergy)
            best = static_cast<int>(i);
    }
    return best;
}

void CookingUI::OnClickTutCook(int index) {
    if (index < 0 || index >= static_cast<int>(listSlot.size())) return;
    if (Slot* slot = listSlot[static_cast<std::size_t>(index)].Get()) OnClickCook(*slot);
}

void CookingUI::OnClickCook(Slot& slot) {
    if (DataWrapperItem::GetItem(slot.slotID) <= 0) return;
    const int index = GetIndexSlider();
    // The pot is chosen before the item is removed, so a click with every pot full costs nothing.
    if (index == -1) return;
    const MaterialData* material = ConfigWrapperItem::GetMaterialData(slot.slotID);
    DataWrapperItem::RemoveItem(slot.slotID, 1);
    slot.UpdateText(DataWrapperItem::GetItem(slot.slotID));
    // A material without a table row adds 0 energy, though the unit has been spent.
    AddEnergy(index, material == nullptr ? 0 : material->energyPoint, slot.gameObject());
}

void CookingUI::AddEnergy(int index, int amountToAdd, engine::GameObject* slotTransform) {
    // Also ends the chain of overflow calls: once no pot has room, the remainder is dropped.
    if (GetIndexSlider() == -1) return;
    std::vector<CookingState>* pots = Pots();
    if (pots == nullptr || index < 0 || index >= static_cast<int>(pots->size()) ||
        index >= static_cast<int>(sliderEnergies.size()))
        return;
    SliderEnergy* pot = sliderEnergies[static_cast<std::size_t>(index)].Get();
    if (pot == nullptr) return;
    CookingState& record = (*pots)[static_cast<std::size_t>(index)];
    int overflow = 0;
    // What does not fit is split off: 90 plus 25 with a maximum of 100 leaves 100 in the record,
    // an overflow of 15 and an animated amount of 10. The record takes its final value at once;
    // the tween only shows it.
    if (record.currentEnergy + amountToAdd > maxEnergy) {
        overflow = record.currentEnergy + amountToAdd - maxEnergy;
        record.currentEnergy = maxEnergy;
        amountToAdd -= overflow;
    } else {
        record.currentEnergy += amountToAdd;
    }
    ItemProp::Spawn(DataWrapperItem::ENERGY, amountToAdd, OverlayPoint(slotTransform), gameObject(), true,
                    ICON_FLIGHT_SECONDS);
    const engine::WeakRef<CookingUI> self(this);
    const engine::WeakRef<engine::GameObject> from(slotTransform);
    pot->UpdateProgress(record.currentEnergy, amountToAdd, maxEnergy, [self, index, overflow, from] {
        CookingUI* panel = self.Get();
        if (panel == nullptr) return;
        // The rest goes to the pot chosen anew; it is lost when none can take it.
        if (overflow > 0) panel->AddEnergy(panel->GetIndexSlider(), overflow, from.Get());
        // The list is fetched again because the tween ends later and the overflow call has run in
        // between. The pot pays out only when it is full and its stamp is still 0;
        // OnCompleteCooking sets the stamp, so a second tween ending on the same pot does not pay
        // twice.
        std::vector<CookingState>* list = Pots();
        if (list != nullptr && index < static_cast<int>(list->size()) &&
            (*list)[static_cast<std::size_t>(index)].currentEnergy == panel->maxEnergy &&
            (*list)[static_cast<std::size_t>(index)].timeStampRefresh == 0)
            panel->OnCompleteCooking(index);
    });
    // Saves right after the tween is started, so the spent item and the new energy are stored
    // without waiting for the animation.
    SavePots();
}

void CookingUI::OnCompleteCooking(int index) {
    std::vector<CookingState>* pots = Pots();
    if (pots == nullptr || index < 0 || index >= static_cast<int>(pots->size()) ||
        index >= static_cast<int>(sliderEnergies.size()))
        return;
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + POT_CAPACITY);
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, ENERGY_SOURCE, POT_CAPACITY, "Ingame");
    SliderEnergy* pot = sliderEnergies[static_cast<std::size_t>(index)].Get();
    if (pot != nullptr) ItemProp::Spawn(DataWrapperItem::ENERGY, POT_CAPACITY, pot->icon.Get(), true);
    (*pots)[static_cast<std::size_t>(index)].timeStampRefresh = TimeManager::UnixTimeNow();
    // The stamp must be set before this call. With a stamp of 0 the wait would look finished and
    // Init would empty the full pot instead of locking it.
    if (pot != nullptr) pot->Init(index);
    if (!idQuest.empty() && !DataWrapperQuest::IsQuestCompleted(idQuest)) {
        // Copied into the callback, so the delayed step completes the quest that was set now,
        // whatever idQuest holds by then.
        const std::string quest = idQuest;
        ManagerExtension::DelayInvoke(
            this,
            [quest] {
                if (QuestPanel* quests = QuestPanel::Instance()) quests->ForceCompleteQuest(quest);
            },
            QUEST_DELAY_SECONDS);
    }
    // Sent after the energy and the stamp are set, so listeners that read them see the new values.
    Send(Message::Of<ZelMessageType::OnDataChange>());
    SavePots();
}

void CookingUI::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnAlterCooking) {
        // The countdown's end, the free skip and the watched video all arrive here. The pot is
        // matched by its scene object, its record is cleared, and Init then takes the open branch.
        // A null object matches no pot.
        engine::GameObject* object = message.Payload<ZelMessageType::OnAlterCooking>().object;
        for (std::size_t i = 0; object != nullptr && i < sliderEnergies.size(); ++i) {
            SliderEnergy* pot = sliderEnergies[i].Get();
            if (pot == nullptr || pot->gameObject() != object) continue;
            if (CookingState* record = pot->Record()) *record = CookingState{};
            pot->Init(static_cast<int>(i));
        }
        SavePots();
        return;
    }
    // Messages of other types belong to the base panel.
    ProductionPanel::Handle(message);
}

} // namespace game
