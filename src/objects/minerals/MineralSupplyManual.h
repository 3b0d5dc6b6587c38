// The offer mineral: a fixed, discounted offer of an item placed on the map. Bought once per cell, it never
// comes back.
#pragma once

#include "data/records/sheets/ResourceData.h"
#include "engine/scene/WeakRef.h"
#include "objects/minerals/Mineral.h"

#include <optional>
#include <string>

namespace engine {
class SpriteRenderer;
class Text;
} // namespace engine

namespace game {

class MineralSupplyManual : public Mineral {
public:
    // Template data.
    int sale = 0; // percent off
    std::string rewardId;
    int amount = 0;
    engine::WeakRef<engine::Text> textOriginPrice;
    engine::WeakRef<engine::Text> textReward;
    engine::WeakRef<engine::SpriteRenderer> icon;

    // Run time: the price in gems.
    int price = 0;

    // The offer's own row (its price and its item) once it stands, else the sheet's.
    const ResourceData* Data() const override;

    void Restore() override;
    void OnClick() override;
    void CompleteHarvestResource(bool isExplode) override;

    // The price of one unit of an item in gems, from its sheet by the id's prefix ("m_", "t_", "s_");
    // none for another prefix or an id its sheet lacks.
    static std::optional<float> UnitPrice(const std::string& itemId);

private:
    std::optional<ResourceData> row_;
};

} // namespace game
