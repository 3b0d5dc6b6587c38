// One row of an upgrade panel (a bridge's or a building's): an item and the amount asked, delivered from
// the inventory or by paying gems for the shortfall. The panel decides what a delivery records and where
// the player goes when the gems are short.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <string>

namespace game {

class RequirementRow : public engine::Component, public IMessageHandle {
public:
    // The gem price's font size while the row lacks items.
    static constexpr int GEM_FONT_SIZE = 45;

    // Template values.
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

    bool HasEnoughItem() const;

    // Shows the row; the gem price is set here and stays while the panel is open.
    void Init(const std::string& itemId, int amount, bool completed);
    // Delivers the amount from the inventory when it is held; a delivered row is never paid twice.
    void OnClickUse();
    // Buys the shortfall for ceil(gems per unit x shortfall) and delivers; with too few gems the panel
    // closes and the gem purchase opens with the demand "buy_item".
    void OnClickUseGem();
    virtual void OnClickFindSource() = 0;
    void UpdateTextQuantity();

    // Mined resources change what is held.
    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Records the delivery of the row (its units already taken) and shows it done.
    virtual void Deliver() = 0;
    // Makes way for the gem purchase.
    virtual void ClosePanel() = 0;
    // After a delivery paid with gems, once its sound played.
    virtual void AfterGemDelivery() {}
    // The gem price's size while the row lacks items.
    virtual void SetShortGemFont(engine::Text& gem) { gem.fontSize = GEM_FONT_SIZE; }

    void ShowButtons();
    // The row is delivered: the buttons and the quantity go, the tick shows.
    void ShowDelivered();

private:
    bool subscribed_ = false;
};

} // namespace game
