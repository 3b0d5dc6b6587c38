// The bridge panel: up to three rows of what a bridge asks, each delivered with items or paid with gems;
// the last delivery unlocks the bridge.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"
#include "ui/panels/RequirementRow.h"

#include <string>
#include <vector>

namespace game {

struct BridgeState;

// One row of the bridge panel: a delivery is recorded in the bridge's state, and the last one unlocks it.
class UpgradeBridgeElement : public RequirementRow {
public:
    // Closes the panel; the navigator to a source of the item takes over from there.
    void OnClickFindSource() override;
    // Records the row as delivered, and unlocks the bridge when it was the last.
    void ActivateUpgrade();

protected:
    void Deliver() override { ActivateUpgrade(); }
    void ClosePanel() override;
    void AfterGemDelivery() override;
};

class UpgradeBridgeUI : public BasePopup<UpgradeBridgeUI> {
public:
    // A record with this many delivered rows unlocks at once when its panel is asked for.
    static constexpr std::size_t FULL_ROWS = 3;
    static constexpr double CLOSE_SECONDS = 0.49;

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the inner node that scales
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textBridgeName;
    engine::WeakRef<engine::Text> textDescription;
    std::vector<engine::WeakRef<UpgradeBridgeElement>> elements;
    engine::AudioClipPtr appearClip;
    engine::AudioClipPtr upgradeClip;

    // The state of the bridge being shown; none before the first Init.
    static BridgeState* bridgeState();
    static const std::string& bridgeId() { return bridgeId_; }

    void Init(const std::string& bridgeId, bool shouldPlayAnimation);
    void LevelUp();
    void OnClickClose();

private:
    static inline std::string bridgeId_;
};

} // namespace game
