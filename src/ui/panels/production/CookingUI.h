// The cooking panel over the pots saved under the cooking building: a tap on a material slot pours that
// material's energy points into the fullest pot that is not full; a pot that reaches POT_CAPACITY pays that
// much energy and stays locked for LOCK_MINUTES, releasable early for free in its last FREE_SKIP_SECONDS or
// by a rewarded video.
#pragma once

#include "core/container/BusSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/Material.h"
#include "ui/framework/seams/ICookingPanel.h"
#include "ui/framework/seams/TutorialTaps.h"
#include "ui/panels/production/ProductionPanel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

struct CookingState;

// One pot: its fill bar, its lock countdown and the skip button.
class SliderEnergy : public engine::Component {
public:
    static constexpr int LOCK_MINUTES = 5;
    static constexpr int FREE_SKIP_SECONDS = 30;
    static constexpr float MAX_FILL_SECONDS = 3;
    static constexpr float FILL_SECONDS_PER_POINT = 0.1f;
    static constexpr const char* ADS_PLACEMENT = "cooking_time";

    // Scene data.
    engine::WeakRef<engine::Slider> sliderEnergy;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::Text> textSkip;
    engine::WeakRef<engine::GameObject> btnSkip;
    engine::WeakRef<engine::GameObject> icon;

    // The state's energy at the last initialisation.
    int currentEnergy = 0;
    int timeRefresh = LOCK_MINUTES;
    // The pot's place in the saved list (-1 before its first initialisation).
    int potIndex = -1;

    // Shows the pot as its record stands; a lock that has run out (or a full pot without a lock) is reset.
    void Init(int index);
    // Fills the bar by `amountToAdd` up to `origin` / `maxEnergy` over min(amount x 0.1, 3) s of game time,
    // then runs `completeTween`; a running fill of this pot is stopped first, without its completion.
    void UpdateProgress(int origin, int amountToAdd, int maxEnergy, std::function<void()> completeTween);
    void OnClickSkip();
    // The unix second the lock ends.
    int32_t TimeComplete() const;
    // The pot's saved record; none when the pots are gone.
    CookingState* Record() const;
    bool IsFilling() const { return addEnergyTween.IsActive(); }

    void OnDisable() override { StopCountDown(); }
    void OnDestroy() override { addEnergyTween.Kill(); }

private:
    void CountDown();
    void StopCountDown() { countDown_.Stop(); }
    void Release();

    engine::Tween addEnergyTween;
    engine::RoutineHandle countDown_;
};

// One material: its count, greyed at 0, and the tap that cooks it.
class Slot : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Image> icon;
    // The look of the icon while none is held.
    engine::MaterialPtr grayMaterial = engine::Material::Grey();
    std::string slotID;

    void Init(std::function<void()> action, int quantity);
    void UpdateText(int quantity);
    void OnClickCook() {
        if (clickCook) clickCook();
    }
    bool IsGrey() const { return grey_; }

private:
    std::function<void()> clickCook;
    bool grey_ = false;
};

class CookingUI : public ProductionPanel<CookingUI, ICookingPanel, ICookingTaps> {
public:
    // The building whose saved pots the panel shows.
    static constexpr const char* COOKING_BUILDING = "b_22";
    static constexpr int POT_CAPACITY = 15;
    static constexpr float ICON_FLIGHT_SECONDS = 0.3f;
    static constexpr float QUEST_DELAY_SECONDS = 1;
    static constexpr const char* ENERGY_SOURCE = "cooking";

    // Scene data.
    std::vector<engine::WeakRef<SliderEnergy>> sliderEnergies;
    std::vector<engine::WeakRef<Slot>> listSlot;
    // The main quest a payout completes while it is still open.
    std::string idQuest;
    int maxEnergy = POT_CAPACITY;

    void Init() override;
    void OnClickCook(Slot& slot);
    void OnClickTutCook(int index) override;
    // The fullest pot below capacity, the lowest index among equals; -1 when every pot is full.
    int GetIndexSlider() const;
    bool CanCook() const { return GetIndexSlider() != -1; }
    void AddEnergy(int index, int amountToAdd, engine::GameObject* slotTransform);
    void OnCompleteCooking(int index);

    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;

    // Marks the pots changed: they are saved with the island that holds them.
    static void SavePots();

private:
    BusSubscription cookingSubscription_{this, {ZelMessageType::OnAlterCooking}};
};

} // namespace game
