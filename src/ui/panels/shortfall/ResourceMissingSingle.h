// The popup that offers to buy the missing amount of one item with gems, then lets the interrupted action
// go on.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IMissingItemPanel.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class ResourceMissingSingle : public BasePopup<ResourceMissingSingle, IMissingItemPanel> {
public:
    // After a refused purchase the buy button rests this long.
    static constexpr float RETRY_DELAY = 0.5f;

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame
    engine::WeakRef<engine::Text> textTitle;
    engine::WeakRef<engine::Text> textDescription;
    engine::WeakRef<engine::Text> textAmount;
    engine::WeakRef<engine::Text> textPrice;
    engine::WeakRef<engine::Image> icon;
    // Set by Show.
    std::string id;
    int amount = 0;
    bool hasClick = false;
    std::function<void()> onClick;

    // The price of `amount` units in gems: ceil(gems per unit x amount) for any item with a sheet row
    // (special items, materials, tools, boosters); none for an id the sheets do not know.
    static std::optional<int> PriceOf(const std::string& itemId, int amount);

    // Hides the popup when `amount` is 0 or less, and refuses (logged) an item without a price.
    void Show(const std::string& itemId, int amount, std::function<void()> onClick) override;
    void OnClickBuy();
    void OnClickClose();
    void OnClickFind();

    // The price shown (and charged).
    int price() const { return price_; }

private:
    int price_ = 0;
};

} // namespace game
