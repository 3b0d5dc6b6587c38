// The supply mineral: it appears when the player is stuck on a quest that needs a tool the player lacks
// and cannot pay for, and sells the missing tools for gems at a remotely set discount (the first supply of
// an island is free), under a daily quota and a cooldown counted in sessions. It withdraws when its quest
// is completed some other way.
#pragma once

#include "data/records/sheets/ResourceData.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/minerals/Mineral.h"
#include "objects/minerals/SupplyData.h"

#include <optional>
#include <string>

namespace engine {
class SpriteRenderer;
class Text;
} // namespace engine

namespace game {

struct QuestState;

class MineralSupply : public Mineral {
public:
    static constexpr const char* CONFIG_KEY = "ConfigSupply";
    static constexpr const char* QUEST_PREF = "supply_quest_id";
    static constexpr const char* SPAWN_STAMP_PREF = "Supply_spawnTimeStamp";
    static constexpr const char* SUPPLY_QUEST = "qs_09";
    static constexpr const char* DEMAND = "goi_tiep_te";
    // The gem sale offered while the gems held fall short of the price: at most GEM_SALE_DELAY seconds after
    // the supply's spawn, opened GEM_SALE_SHOW_DELAY seconds later when it was not shown in the last hour.
    static constexpr const char* GEM_SALE_ACTIVATOR_PREF = "SaleGem_activator";
    static constexpr const char* GEM_SALE_ACTIVATOR = "dk1";
    static constexpr int GEM_SALE_DELAY = 300;
    static constexpr int GEM_SALE_SHOW_GAP = 3600;
    static constexpr float GEM_SALE_SHOW_DELAY = 3;

    // Template data.
    engine::WeakRef<engine::Text> textSale;   // the price without the discount
    engine::WeakRef<engine::Text> textReward; // the number of tools offered
    engine::WeakRef<engine::SpriteRenderer> iconTool;

    // Run time.
    SupplyData currentSupplyData;
    std::string questId;

    // The supply's own row once it is shown (cost and rewards replaced), else the sheet's.
    const ResourceData* Data() const override;

    // The showing rule, every time the supply becomes active.
    void Restore() override;
    void OnClick() override;
    void Handle(const Message& message) override;
    void CompleteHarvestResource(bool isExplode) override;
    void OnDisable() override;

    bool CheckSession(const SupplyData& data) const;
    // A new UTC day since the cell's stamp zeroes the day's purchases first.
    bool CheckQuota(const SupplyData& data) const;

    // The price in gems of `count` tools at `sale` percent off: ceil(gemPerOne x (1 - sale / 100) x count),
    // in single precision.
    static int DiscountedPrice(float gemPerOne, int sale, int count);
    // Counts tools as made: the crafting counter of the island grows and crafting quests hear of it.
    static void CountAsCrafted(const std::string& toolId, int amount);

private:
    struct Offer {
        const QuestState* quest = nullptr;
        std::string toolId;
        int missing = 0;
        int price = 0;
        float gemPerOne = 0;
    };
    // The offer for one active quest, none when the quest does not ask for a tool that can be sold.
    std::optional<Offer> OfferFor(const QuestState& quest) const;
    // Hides the supply, clearing the spawn stamp.
    void HideSupply();
    // A quest or a row that does not exist: logged, the remembered quest forgotten, the supply taken away.
    void Withdraw(const std::string& reason);
    void ScheduleGemSale();

    std::optional<ResourceData> row_;
    engine::RoutineHandle gemSaleOffer_;
    bool subscribed_ = false;
};

} // namespace game
