// The payment and the rewards of a harvest.
#include "objects/harvest/HarvestPayout.h"

#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Random.h"
#include "objects/minerals/Mineral.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>

namespace game {

// Settles a harvest in one pass over its terms: the price and experience that are set are applied
// first, then the reward lines are chosen and granted one by one. Each line goes whole into the
// inventory, into storage, or is split between the inventory and the list handed back for the
// ground. Lines granted to the inventory are gathered so that their icons fly together at the end.
// Counting toward the mining quests is a separate call that the payment does not make.
std::vector<CountObject> HarvestPayout::Pay(const Terms& terms) {
    if (terms.price) {
        DataWrapperItem::RemoveItem(terms.price->id, terms.price->count);
        if (terms.spendLog == Log::Logged)
            GameUtils::LogCurrencySpend(terms.price->id, terms.source, terms.price->count);
    }
    if (terms.exp) {
        DataWrapperInfo::AddExp(*terms.exp);
        if (terms.from != nullptr)
            ItemProp::Spawn(DataWrapperItem::EXP, *terms.exp, terms.from, terms.overlay);
    }

    const std::vector<CountObject> rewards =
        terms.drawnFrom != nullptr
            ? Mineral::ChooseRewards(*terms.drawnFrom, engine::Random::Instance().Range(0, 100))
            : terms.rewards;
    std::vector<CountObject> flying;
    std::vector<CountObject> ground;
    for (const CountObject& line : rewards) {
        const int amount = terms.amountEach.value_or(line.count);
        if (terms.earnLog == Log::Logged)
            GameUtils::LogCurrencyEarn(line.id, terms.source, amount, terms.earnSub);
        if (terms.fit == Fit::Whole) {
            DataWrapperItem::AddItem(line.id, amount, false);
            flying.push_back({line.id, amount});
            continue;
        }
        if (ConfigWrapperDecoration::IsStorageObject(line.id)) {
            DataWrapperStorage::AddObjectToStorage(line.id, amount);
            continue;
        }
        // The clamp turns an overfull inventory into room 0 instead of a negative amount: with a
        // maximum of 50, holding 47 leaves 3 and holding 55 leaves 0. The room is read again for
        // each line because earlier lines may have used it.
        const int room = std::clamp(DataWrapperInfo::MaxInventory() - DataWrapperItem::InventoryCount(), 0,
                                    DataWrapperInfo::MaxInventory());
        if (amount > room && ConfigWrapperItem::IsInventoryItem(line.id)) {
            DataWrapperItem::AddItem(line.id, room, false);
            // With room 3, a line of 5 puts 3 in the inventory and hands back 2.
            ground.push_back({line.id, amount - room});
            flying.push_back({line.id, room});
        } else {
            DataWrapperItem::AddItem(line.id, amount, false);
            flying.push_back({line.id, amount});
        }
    }
    if (terms.from != nullptr) ItemProp::Spawn(flying, terms.from, terms.overlay);
    return ground;
}

void HarvestPayout::CountMined(const std::string& id) {
    DataWrapperQuest::AddAchievementIfNeeded(AchievementType::MiningResource, id);
    // The counter can still be absent after the call above, and then nothing is counted.
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::MiningResource, id))
        ++counter->count;
}

} // namespace game
