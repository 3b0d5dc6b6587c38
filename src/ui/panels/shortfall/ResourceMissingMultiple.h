// The popup that offers to buy every missing item of an action at once with gems (crafting, salvage,
// feeding an animal), then lets the action go on.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IMissingItemsPanel.h"
#include "ui/panels/shortfall/ResourceMissingElement.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class ResourceMissingMultiple : public BasePopup<ResourceMissingMultiple, IMissingItemsPanel> {
public:
    static constexpr float RETRY_DELAY = 0.5f;
    static constexpr int FIND_HINT_TUTORIAL = 7;
    static constexpr const char* DEMAND_BUY_ITEM = "buy_item";

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame
    engine::WeakRef<engine::Text> textGem;     // the price
    engine::AudioClipPtr appearClip;
    std::vector<engine::WeakRef<ResourceMissingElement>> elements; // the rows
    std::string passiveTutTemplate;                                // the find hint's pointer
    engine::WeakRef<engine::GameObject> passiveTutObject;
    // Set by Init.
    std::function<void()> onClick;
    std::function<void()> onClose;
    bool hasClick = false;
    std::vector<CountObject> missingItems;

    // The price of a list: ceil of the sum of gems per unit x count, summed in single precision.
    static float PriceSum(const std::vector<CountObject>& items);

    void Init(std::vector<CountObject> items, std::function<void()> onClick, std::function<void()> onAppear,
              std::function<void()> onClose) override;
    // Buys once; dead after a purchase until the next Init, and for RETRY_DELAY after a refusal.
    void OnClickBuy();
    // Scales out and runs onClose at once.
    void OnClickClose();

private:
    // The pointer on the first row's find button until the player has used a find button once.
    void ShowFindHint();
    void CloseFrame();
};

} // namespace game
