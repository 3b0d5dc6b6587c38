// The eating panel of a dining table: the player drags food cards into the table's slots and taps Eat;
// every slotted food is consumed (one unit each) and their energy is added at once.
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "core/pool/ObjectPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/seams/IEatingPanel.h"
#include "ui/panels/production/ProductionPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class UpgradeButton;

// A food card: its held count ("x" and a number), the selection frame, and the press that starts a drag.
class FoodElement : public engine::Component, public IMessageHandle {
public:
    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textCount;
    engine::WeakRef<engine::GameObject> select;

    std::string ID;

    // Hidden below the food's unlock level; otherwise shows the held count and stores the press action.
    void Init(const std::string& id, std::function<void(FoodElement&)> onDragFood);
    // The shown number plus `offset`.
    void SetChangeQuantity(int offset);
    int ShownCount() const;
    void OnPointerDown();
    void SetSelectionActive(bool active);

    void Handle(const Message& message) override;
    void OnEnable() override { subscription_.Subscribe(); }
    void OnDisable() override { subscription_.Unsubscribe(); }

private:
    std::function<void(FoodElement&)> onDragFood_;
    BusSubscription subscription_{this, {ZelMessageType::OnDataChange}};
};

// A table slot: the food in it (empty when free), its icon and the cancel button.
class SlotEating : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> btnCancel;

    std::string Id;

    bool IsActive() const { return !Id.empty(); }
    // The slot's icon is shown.
    bool HasFood() const;
    void Init(const std::string& id, std::function<void()> onClickCancel);
    // Empties the slot, then runs its cancel action once.
    void OnClickCancel();
    // Empties the slot after its food was eaten; the cancel action does not run.
    void OnEating();

    void OnEnable() override;

private:
    void Empty();

    std::function<void()> onClickCancel_;
};

class EatingUI : public ProductionPanel<EatingUI, IEatingPanel> {
public:
    static constexpr const char* TABLE_BUILDING = "b_10";
    static constexpr int EAT_HINT_ID = 5;
    static constexpr int EAT_HINT_MAX_LEVEL = 4;
    static constexpr float EAT_HINT_DELAY = 3;
    static constexpr float ICONS_DELAY = 0.5f;
    static constexpr float CLOSE_DELAY = 0.1f;
    static constexpr float CARD_STAGGER = 0.1f;
    static constexpr float CARD_POP_SECONDS = 0.5f;
    static constexpr float SLOTS_RISE_SECONDS = 0.25f;
    static constexpr float SLOTS_START_Y = -300;
    static constexpr const char* ENERGY_SOURCE = "eat";

    // Scene data.
    engine::WeakRef<engine::Image> foodDrag;
    std::vector<engine::WeakRef<FoodElement>> foodElements;
    engine::WeakRef<engine::GameObject> slotFoodHolder;
    std::vector<engine::WeakRef<SlotEating>> slots;
    engine::WeakRef<engine::Text> textEnergyTotal;
    engine::WeakRef<engine::GameObject> detailPanel;
    engine::WeakRef<engine::Text> textFoodDetailName;
    engine::WeakRef<engine::Text> textEnergyDetail;
    engine::WeakRef<engine::GameObject> center;
    engine::WeakRef<engine::GameObject> slotZone;
    engine::WeakRef<engine::GameObject> btnEat;
    engine::WeakRef<UpgradeButton> btnUpgrade;
    engine::AudioClipPtr eatingClip;
    ObjectTemplate passiveTutTemplate;
    engine::WeakRef<engine::GameObject> passiveTutObject;

    // The food ids of the tool sheet, in sheet order; made once per instance.
    std::vector<std::string> foodIds;
    std::string currentFoodDrag;
    std::string activeDetailId;

    void Initialize() override;
    // Opens the panel on that table.
    void Init(const std::string& building) override;
    void OpenDetailPanel(FoodElement& card);
    void OnStartDragFood(FoodElement& card);
    // Drops the dragged food into the first shown free slot.
    void FillFoodToSlot();
    void UpdateTotalEnergy();
    void OnClickEat();
    void OnClickFind();
    void CheckSpawnPassiveTutorial();
    // The card of a food; none when it has no card.
    FoodElement* CardOf(const std::string& id) const;
    // The first shown slot without a food; none when every shown slot holds one.
    SlotEating* FreeSlot() const;

    void Update() override;

private:
    // The pointer was released over the drag: drops on a target under it.
    void Drop();
};

} // namespace game
