// The growth fund's icon on the island's interface: it offers the first fund whose steps are not all
// claimed, shows the fund's value figure, and a red dot while a step waits to be claimed. Component of the
// HUD (its object stays active while the icon below it hides).
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "data/records/sheets/GrowthPackData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class GrowthPackController : public engine::Component, public IMessageHandle {
public:
    // 1: the red dot may show.
    static constexpr const char* SHOULD_NOTI_KEY = "growth_pack_should_noti";
    // When the popup was last opened (Unix seconds).
    static constexpr const char* NOTI_TIMESTAMP_KEY = "growth_pack_noti_timestamp";

    // Template data: the step sheet and the pack of each fund, in offering order.
    std::vector<std::string> configFileNames;
    std::vector<std::string> packNames;
    engine::WeakRef<engine::GameObject> icon;
    engine::WeakRef<engine::GameObject> noti;
    engine::WeakRef<engine::Text> textIndex;
    engine::WeakRef<engine::Text> textSale;

    // Run time.
    int32_t currentPackIndex = 0;
    std::vector<GrowthPackWrapper> data;

    // The first frame: the steps of every fund are read, then the start-up.
    void Start() override;
    // Back on the bus after an inactive spell, once the start-up offered a fund.
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const Message& message) override;
    void OnClickIcon();

    // The start-up over the steps in `data`.
    void Setup();
    // Whether a fund is on offer (the icon's state aside).
    bool HasOffer() const { return currentPackIndex < static_cast<int32_t>(data.size()); }

    // The fund on offer: the first whose cumulative step count exceeds the claims; the number of funds when
    // every step is claimed.
    static int32_t OfferedFund(const std::vector<GrowthPackWrapper>& funds, int32_t totalClaimed);
    // "I" repeated index + 1 times.
    static std::string Numeral(int32_t index);
    // ceil(total / 150 / price x 100) in single precision; none (logged) for a price of 0 or less.
    static std::optional<int32_t> ValueFigure(int32_t totalEnergy, float price);
    static int32_t TotalEnergy(const std::vector<GrowthPackData>& steps);
    // The value figure of a pack's steps at its store price.
    static std::optional<int32_t> PackValue(const std::vector<GrowthPackData>& steps,
                                            const std::string& packName);
    // A step at or below the player's level that is not claimed.
    static bool IsClaimable(const GrowthPackData& step);

private:
    bool OfferHasClaimable() const;
    void CheckFirstFundIcon();
    void ShowNoti(bool shown);

    BusSubscription bus_{this, {ZelMessageType::OnLevelUp, ZelMessageType::OnDataChange}};
    std::optional<std::string> indexBase_;
    bool dayListener_ = false;
    bool setUp_ = false;
};

} // namespace game
