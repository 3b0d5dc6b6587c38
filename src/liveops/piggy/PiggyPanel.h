// The piggy bank's offer: its gems, value and progress, the buy button while full, the life countdown and
// the tutorial of its first opening. Popup: one lazily made instance per scene, reached through Instance().
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

#include <array>
#include <cstdint>
#include <functional>

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace game {

class CustomPack;

class PiggyPanel : public BasePopup<PiggyPanel> {
public:
    static constexpr const char* TEMPLATE_NAME = "PiggyPanel";
    // When each tutorial caption appears (real seconds after the tutorial opens), and its close button.
    static constexpr std::array<float, 5> CAPTION_DELAYS{0.0f, 0.2f, 0.4f, 0.6f, 0.2f};
    static constexpr float CLOSE_TUT_DELAY = 1.2f;

    // Template data.
    engine::WeakRef<engine::GameObject> enableBtn;
    engine::WeakRef<engine::GameObject> disableBtn;
    engine::WeakRef<engine::GameObject> closeTut;
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<CustomPack> buyIAPBtn;
    engine::WeakRef<engine::GameObject> saleIcon;
    engine::WeakRef<engine::GameObject> gemIcon;
    engine::WeakRef<engine::GameObject> tutPanel;
    engine::WeakRef<engine::GameObject> countdown;
    engine::WeakRef<engine::Text> saleText;
    engine::WeakRef<engine::Text> gemRewardText;
    engine::WeakRef<engine::Text> progressText;
    engine::WeakRef<engine::Text> desText;
    engine::WeakRef<engine::Text> countdownTime;
    std::array<engine::WeakRef<engine::GameObject>, 5> texts; // text1 .. text5
    engine::WeakRef<engine::Slider> progressBar;
    ObjectTemplate tutAnimTemplate;

    // Run time.
    int32_t target = 0;
    int32_t lifeTime = 0;
    std::function<void()> onCompletePurchase;
    engine::WeakRef<engine::GameObject> animTut;

    void Initialize() override;
    // Opens the offer; `onBuyPack` replaces the action an earlier opening gave.
    void Show(int32_t currentProgress, int32_t saleRate, std::function<void()> onBuyPack, int32_t lifeTime);
    void InitPanel(int32_t currentProgress, int32_t saleRate);
    // The buy button's completion: at the next frame the action runs once, then the panel closes.
    void OnCompletePurchase();
    void OnClickClose();
    void OnClickTut();
    void CloseTut();

private:
    void HandleTutPanel();
    engine::Routine CountdownTimeEnd();
    engine::Routine ShowCaptions();
    void CompletePurchaseNow();

    engine::RoutineHandle countdown_;
    engine::RoutineHandle tutorial_;
};

} // namespace game
