// The supply mineral: when it shows, what it offers, and what buying it or losing its quest does.
#include "objects/minerals/MineralSupply.h"

#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/QuestState.h"
#include "data/records/saved/ResourceState.h"
#include "data/records/sheets/ToolData.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/SpriteRenderer.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IGemSaleOffer.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/map/MapManager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Decides whether the supply mineral shows, and builds and sells its offer: the tools an active
// quest still misses, for gems. Restore takes the config row of the player's segment, checks the
// session and daily limits, picks a quest and writes the offer into row_, a private copy of the
// design row that Data() then returns, so the inherited tap and harvest work on it. QUEST_PREF
// ties later restores to the same quest until a purchase, that quest's completion or Withdraw
// clears it. HideSupply is the ordinary way out when no offer is due, Withdraw the one for data
// that does not fit together.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// Rounds down on both sides of zero, where plain division would round towards zero: 86399 is day
// 0, 86400 day 1, and -1 becomes (-1 - 86399) / 86400 = day -1 instead of sharing day 0.
int64_t UtcDay(int64_t stamp) {
    return stamp >= 0 ? stamp / 86400 : (stamp - 86399) / 86400;
}

void SetText(const engine::WeakRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.Get()) label->text = value;
}

// Without the classifier the player counts as segment 0, so the config needs a row of type 0 for
// the supply to show then.
int SegmentLevel() {
    const auto* segment = ManagerContainer::FindManager<PlayerClassifyController>();
    return segment != nullptr ? segment->GetPlayerClassifyLevel() : 0;
}

} // namespace

// Works on a copy and leaves the config row as it came: a sale of 120 becomes 100, a quota of -1
// becomes 0.
SupplyData SupplyData::Clamped() const {
    SupplyData row = *this;
    row.sale = std::clamp(sale, 0, 100);
    row.quota = std::max(quota, 0);
    row.sessionCooldown = std::max(sessionCooldown, 0);
    return row;
}

// Before an offer is built this falls back to the inherited row. The pointer leads into row_,
// which Restore resets, so it must not be kept across a Restore.
const ResourceData* MineralSupply::Data() const {
    return row_ ? &*row_ : Mineral::Data();
}

// Rounds up once, over the whole amount: 2.5 gems each, 50 % off, 3 pieces is 3.75, so 4 gems;
// rounding per piece would give 6. A sale of 100 makes the price 0.
int MineralSupply::DiscountedPrice(float gemPerOne, int sale, int count) {
    const float share = 1.0f - static_cast<float>(std::clamp(sale, 0, 100)) / 100.0f;
    return static_cast<int>(std::ceil(gemPerOne * share * static_cast<float>(count)));
}

// Enters bought tools in the crafting counter and announces them as crafted. The counter is
// created first so that the lookup after it can find one; the message goes out even if it does
// not.
void MineralSupply::CountAsCrafted(const std::string& toolId, int amount) {
    DataWrapperQuest::AddAchievementIfNeeded(AchievementType::StartCrafting, toolId);
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, toolId))
        counter->count += amount;
    if (MessageManager* bus = Bus())
        bus->SendMessage(Message::Of<ZelMessageType::OnStartCrafting>({toolId, amount}));
}

bool MineralSupply::CheckSession(const SupplyData& data) const {
    const ResourceState* state = State();
    // A stamp of 0 means no harvest to wait after, so the cooldown is skipped. Otherwise a
    // cooldown of 3 fails at 2 sessions and passes at 3.
    if (state == nullptr || state->timeStampHarvest == 0) return true;
    return PlayerPrefController::SessionSinceLastSupply() >= data.sessionCooldown;
}

bool MineralSupply::CheckQuota(const SupplyData& data) const {
    const ResourceState* state = State();
    const int64_t stamp = state != nullptr ? state->timeStampHarvest : 0;
    // The check also writes: when the last harvest fell on another UTC day, today's purchase count
    // starts again at 0. A missing state counts as stamp 0, which is such a day.
    if (UtcDay(stamp) != UtcDay(TimeManager::UnixTimeNow())) {
        PlayerPrefController::SetSupplyPurchaseToday(0);
        return true;
    }
    return data.quota >= PlayerPrefController::SupplyPurchaseToday();
}

// Looks at the quest's first requirement only and uses currentSupplyData.sale, which must be set
// beforehand. A need of 5 with progress 2 gives 3 missing; the result can be zero or less, so
// callers test it. The offer points at the given quest and must not outlive it.
std::optional<MineralSupply::Offer> MineralSupply::OfferFor(const QuestState& quest) const {
    const QuestData* row = ConfigWrapperQuest::GetQuestData(quest.id);
    if (row == nullptr || row->requirement.empty()) return std::nullopt;
    const CountObject& need = row->requirement.front();
    const ToolData* tool = ConfigWrapperItem::GetToolData(need.id);
    if (tool == nullptr) return std::nullopt;
    Offer offer;
    offer.quest = &quest;
    offer.toolId = need.id;
    offer.missing = need.count - quest.progress;
    offer.gemPerOne = tool->gemPerOne;
    offer.price = DiscountedPrice(tool->gemPerOne, currentSupplyData.sale, offer.missing);
    return offer;
}

void MineralSupply::HideSupply() {
    // With the stamp at 0 the next supply shown starts a new gem-sale delay. The remembered quest
    // is left in place.
    engine::PlayerPrefs::SetInt(SPAWN_STAMP_PREF, 0);
    DeactivateMineral();
}

void MineralSupply::Withdraw(const std::string& reason) {
    engine::Log::Error("supply " + id + " withdrawn: " + reason);
    // Forgetting the quest lets the next Restore choose afresh instead of failing on the same one
    // again.
    engine::PlayerPrefs::SetString(QUEST_PREF, "");
    DeactivateMineral();
}

void MineralSupply::Restore() {
    mapId = PlayerPrefController::CurrentMap();
    area.position = Cell();
    const engine::Vector2Int cell = area.position;
    ResourceState* state = State();
    if (state == nullptr) {
        Withdraw("no saved state for its cell");
        return;
    }
    state->id = id;
    // Drops the previous offer first, so an early return below cannot leave its price and reward
    // in Data().
    row_.reset();

    const auto rows = FirebaseServiceController::GetConfigData<SupplyData>(CONFIG_KEY);
    const int segment = SegmentLevel();
    const SupplyData* found = nullptr;
    if (rows)
        for (const SupplyData& row : *rows)
            if (row.type == segment) {
                found = &row;
                break;
            }
    if (found == nullptr) {
        std::string reason = CONFIG_KEY;
        reason += " has no row for segment ";
        reason += std::to_string(segment);
        Withdraw(reason);
        return;
    }
    currentSupplyData = found->Clamped();

    // This local list has to live until questId is copied below, because the chosen offer points
    // into it.
    const std::vector<QuestState> active = DataWrapperQuest::GetAllActiveQuests();
    // The quota check runs only once the session check has passed, and with it the daily reset it
    // may do.
    if (!CheckSession(currentSupplyData) || !CheckQuota(currentSupplyData) || active.empty()) {
        HideSupply();
        return;
    }

    std::optional<Offer> offer;
    const std::string remembered = engine::PlayerPrefs::GetString(QUEST_PREF, "");
    if (remembered.empty()) {
        for (const QuestState& quest : active) {
            const QuestData* row = ConfigWrapperQuest::GetQuestData(quest.id);
            if (row == nullptr || (row->type != 1 && row->type != 3) || row->requirement.empty()) continue;
            const std::string& need = row->requirement.front().id;
            if (!need.starts_with("t_") || ConfigWrapperItem::IsFood(need)) continue;
            std::optional<Offer> candidate = OfferFor(quest);
            // A new offer needs a quest that still misses tools at a price above the gems held:
            // with 10 gems, a price of 10 is passed over and 11 is taken. A remembered quest skips
            // the gem test, so its offer stays after the player has earned enough.
            if (candidate && candidate->missing > 0 && candidate->price > DataWrapperItem::Gem()) {
                offer = candidate;
                break;
            }
        }
        if (!offer) {
            HideSupply();
            return;
        }
    } else {
        const auto it = std::find_if(active.begin(), active.end(),
                                     [&](const QuestState& quest) { return quest.id == remembered; });
        if (it == active.end()) {
            Withdraw("its quest " + remembered + " is not active");
            return;
        }
        offer = OfferFor(*it);
        if (!offer) {
            Withdraw("its quest " + remembered + " asks for no tool of the tool sheet");
            return;
        }
        if (offer->missing <= 0) {
            Withdraw("its quest " + remembered + " misses no tool");
            return;
        }
    }
    questId = offer->quest->id;

    // Puts the state back to unharvested, so CheckSession lets later restores pass without a
    // cooldown until a new stamp is set.
    state->timeStampHarvest = 0;
    if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
        engine::WeakRef<engine::SpriteRenderer> icon = iconTool;
        sprites->GetIconSprite(
            offer->toolId,
            [icon](engine::SpritePtr sprite) {
                if (engine::SpriteRenderer* renderer = icon.Get(); renderer != nullptr && sprite)
                    renderer->sprite = std::move(sprite);
            },
            this);
    }
    SetText(textReward, std::to_string(offer->missing));
    PlayerPrefController::SetSessionSinceLastSupply(0);
    // This label shows the full price without the discount, rounded up: 3 pieces at 2.5 gems show
    // 8. The price charged is the one in row_->cost.
    SetText(textSale, std::to_string(static_cast<int>(
                          std::ceil(offer->gemPerOne * static_cast<float>(offer->missing)))));

    const ResourceData* sheet = ConfigWrapperResource::GetResourceData(id);
    if (sheet == nullptr) {
        Withdraw("no design row");
        return;
    }
    // A copy, so that the cost and rewards set below stay with this supply and leave the sheet's
    // row alone.
    row_ = *sheet;
    engine::PlayerPrefs::SetString(QUEST_PREF, questId);
    const AchievementState* bought = DataWrapperQuest::GetAchievement(AchievementType::MiningResource, id);
    if (bought == nullptr || bought->count == 0) {
        // The first supply of an island is a gift, and it opens the supply quest. (The interface's quest
        // list, which would show the new quest at once, is not part of the game yet; it lists active quests
        // when it is.)
        row_->cost = CountObject(DataWrapperItem::GEM, 0);
        DataWrapperQuest::ForceUnlockQuest(SUPPLY_QUEST);
    } else {
        row_->cost = CountObject(DataWrapperItem::GEM, offer->price);
    }
    // The tool has to be the first reward: CompleteHarvestResource reads the front entry to count
    // it as crafted.
    row_->rewards = {CountObject(offer->toolId, offer->missing)};
    row_->randomRewards.clear();
    row_->randomRates.clear();

    // Comes after row_ is filled, so whatever initialisation reads through Data() is the finished
    // offer.
    Init(cell);
    if (MapManager* map = MapManager::Instance()) map->SubscribeMineral(cell, this);
    FirebaseServiceController::LogSupply("show");

    // Stamped only when empty: restoring a supply that already stood keeps its first time, and the
    // gem-sale delay goes on from there.
    if (engine::PlayerPrefs::GetInt(SPAWN_STAMP_PREF, 0) == 0)
        engine::PlayerPrefs::SetInt(SPAWN_STAMP_PREF, TimeManager::UnixTimeNow());
    if (DataWrapperItem::GetItem(DataWrapperItem::GEM) < offer->price) ScheduleGemSale();

    // Restore can run more than once on the same object; the flag keeps it from subscribing twice.
    if (!subscribed_)
        if (MessageManager* bus = Bus()) {
            bus->AddSubscriber(ZelMessageType::OnCompleteQuest, this);
            subscribed_ = true;
        }
    gameObject()->SetName(id);
    SetOutline(false);
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// Needs the spawn stamp to be set. The wait is what remains of GEM_SALE_DELAY since then, at least
// 2 s if that time has passed, and never more than the full delay even if the clock was set back.
void MineralSupply::ScheduleGemSale() {
    const int64_t wait = static_cast<int64_t>(engine::PlayerPrefs::GetInt(SPAWN_STAMP_PREF, 0)) +
                         GEM_SALE_DELAY - TimeManager::UnixTimeNow();
    const float delay = static_cast<float>(std::clamp<int64_t>(wait, 2, GEM_SALE_DELAY));
    // Stops the timer of an earlier Restore, so one pending offer replaces the other.
    gemSaleOffer_.Stop();
    gemSaleOffer_ = ManagerExtension::DelayInvoke(
        this,
        [] {
            IGemSaleOffer* sales = Seam<IGemSaleOffer>::Instance();
            if (sales == nullptr || !sales->ActivateGemSale()) return;
            engine::PlayerPrefs::SetString(GEM_SALE_ACTIVATOR_PREF, GEM_SALE_ACTIVATOR);
            // The sale is already active and its activator stored at this point; a sale shown less
            // than GEM_SALE_SHOW_GAP ago only keeps its window from opening again.
            if (TimeManager::UnixTimeNow() - engine::PlayerPrefs::GetInt(IGemSaleOffer::SHOW_STAMP_KEY, 0) <
                GEM_SALE_SHOW_GAP)
                return;
            ManagerExtension::DelayInvoke(
                nullptr,
                [] {
                    if (IGemSaleOffer* later = Seam<IGemSaleOffer>::Instance()) later->ShowGemSale();
                },
                GEM_SALE_SHOW_DELAY);
        },
        delay, true);
}

void MineralSupply::OnDisable() {
    Mineral::OnDisable();
    if (subscribed_)
        if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnCompleteQuest, this);
    // Cleared even when there is no bus, so the next Restore subscribes again.
    subscribed_ = false;
}

void MineralSupply::OnClick() {
    HarvestMineralUI* bubble = harvestUI.Get();
    const bool shown = bubble != nullptr && bubble->IsShown();
    const ResourceData* row = Data();
    const int price = row != nullptr ? row->cost.count : 0;
    // Only reports; the tap itself is left to Mineral::OnClick. An open bubble with 10 gems
    // against a price of 12 logs the shop and sets the demand, a closed one logs the icon tap, and
    // an open one with enough gems logs nothing. The bubble is read first because the inherited
    // tap may change it.
    if (!(shown && DataWrapperItem::Gem() >= price)) {
        if (shown) {
            FirebaseServiceController::LogSupply("show_shop");
            PlayerPrefController::SetDemandIAP(DEMAND);
        } else {
            FirebaseServiceController::LogSupply("tap_icon");
        }
    }
    Mineral::OnClick();
}

void MineralSupply::CompleteHarvestResource(bool /*isExplode*/) {
    // HarvestPaid is compared before and after the inherited call, so the bookkeeping runs only
    // when this very call made the payment. The reward is copied beforehand so that it does not
    // depend on the row afterwards.
    const bool before = HarvestPaid();
    const ResourceData* row = Data();
    const CountObject offer = row != nullptr && !row->rewards.empty() ? row->rewards.front() : CountObject{};
    Mineral::CompleteHarvestResource(false);
    if (before || !HarvestPaid()) return;
    engine::PlayerPrefs::SetString(QUEST_PREF, "");
    PlayerPrefController::SetSessionSinceLastSupply(0);
    PlayerPrefController::SetSupplyPurchaseToday(PlayerPrefController::SupplyPurchaseToday() + 1);
    if (!offer.id.empty()) CountAsCrafted(offer.id, offer.count);
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void MineralSupply::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnCompleteQuest) {
        Mineral::Handle(message);
        return;
    }
    // Completion of some other quest leaves the offer standing.
    if (questId.empty() || message.Payload<ZelMessageType::OnCompleteQuest>().id != questId) return;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnCompleteQuest, this);
    // Cleared with the subscription, so that OnDisable does not unsubscribe a second time.
    subscribed_ = false;
    engine::PlayerPrefs::SetInt(SPAWN_STAMP_PREF, 0);
    engine::PlayerPrefs::SetString(QUEST_PREF, "");
    if (ResourceState* state = State()) state->timeStampHarvest = 0;
    // The supply quest ends with the supply's own quest. (Its completion belongs to the interface's quest
    // list, which completes only quests it shows; the game has no such list yet.)
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    DeactivateMineral();
}

} // namespace game
