// The bridge panel: up to three rows of what a bridge asks, each delivered with items or paid with gems;
// the last delivery unlocks the bridge.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"

#include <string>
#include <vector>

namespace game {

struct BridgeState;

// One row of the bridge panel.
class UpgradeBridgeElement : public engine::Component, public IMessageHandle {
public:
    // The gem price's font size while the row lacks items.
    static constexpr int GEM_FONT_SIZE = 45;

    // Scene data.
    int elementIndex = 0;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Text> textGem;
    engine::WeakRef<engine::GameObject> btnUse;
    engine::WeakRef<engine::GameObject> btnUseGem;
    engine::WeakRef<engine::GameObject> tickComplete;
    engine::AudioClipPtr finishGemClip;
    // Set by Init.
    std::string id;
    int requirement = 0;
    bool isCompleted = false;

    void Init(const std::string& itemId, int amount, bool completed);
    void OnClickUse();
    void OnClickUseGem();
    void OnClickFindSource();
    void Handle(const Message& message) override;
    void UpdateTextQuantity();
    void ActivateUpgrade();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowButtons();
    bool subscribed_ = false;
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
