// One step row of the growth-fund popup: the level it asks for, its energy, and its claim, buy or claimed
// state. Component of the popup's row.
#pragma once

#include "data/records/sheets/GrowthPackData.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class GrowthPackElement : public engine::Component {
public:
    // Template data.
    engine::WeakRef<engine::GameObject> btnClaim;
    engine::WeakRef<engine::GameObject> btnClaimed;
    engine::WeakRef<engine::GameObject> btnBuy;
    engine::WeakRef<engine::GameObject> iapButton;
    engine::Color grayMat{0.6f, 0.6f, 0.6f, 1}; // the tint of a claim button not reached yet
    engine::WeakRef<engine::Text> textClaim;
    engine::WeakRef<engine::Text> textReward;
    engine::WeakRef<engine::Text> textLevel;
    engine::WeakRef<engine::Image> bg;
    std::vector<engine::Color> bgSprites; // the row's background by fund index

    // Run time.
    GrowthPackData data;
    std::string packName;

    void InitData(const GrowthPackData& step, const std::string& pack, int index);
    void Init(bool boughtPack);
    // Nothing when the step is claimed, not reached, or its fund not bought.
    void OnClickClaim();

    // Whether the claim button reads as locked (grey and not interactable).
    bool ClaimLocked() const;

private:
    void SetClaimLook(bool locked);
    void TakeOverBuy(bool boughtPack);

    engine::Color claimColour_{};
    bool claimColourKept_ = false;
    bool locked_ = false;
};

} // namespace game
