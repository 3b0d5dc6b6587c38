// The harvest bubble over a tapped mineral, loot pile or farm plot: what one harvest costs, and the
// confirm. One bubble is open at a time; a tap elsewhere dims it, and it closes by itself 10 s (game time)
// after it was last shown or woken, except while a tutorial runs. The tap router gives the bubble priority
// over every map object under the finger, so it is found by this type.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/saved/CountObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Sprite.h"

#include <functional>

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
class Text;
} // namespace engine

namespace game {

class HarvestMineralUI : public engine::Component, public IMessageHandle {
public:
    static constexpr double CLOSE_DELAY = 10.0;
    static constexpr double POP_SECONDS = 0.25;
    static constexpr float POP_SCALE = 1.25f;
    static constexpr float DIMMED_ALPHA = 0.5f;

    // Template data.
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer; // the body
    engine::SpritePtr spriteBubbleBlue;                     // affordable
    engine::SpritePtr spriteBubbleRed;                      // not affordable
    engine::WeakRef<engine::Text> textAmount;
    engine::WeakRef<engine::Text> textLevelUnlock;
    engine::WeakRef<engine::GameObject> panelLock;   // while the level is below the unlock level
    engine::WeakRef<engine::GameObject> panelUnlock; // otherwise
    std::function<void()> onDisable;
    std::function<void()> onClick; // the confirm
    engine::WeakRef<engine::Collider2D> sourceCollider;
    // When set, makes the lock panels at the first Show: an island's thousands of bubbles carry none of
    // them until one of its bubbles opens.
    std::function<void(HarvestMineralUI& bubble)> makePanels;

    // Opens the bubble for a cost and wakes it.
    void Show(bool isUnlock, const CountObject& cost, int unlockLevel);
    // Full opacity, ready to confirm; restarts the close timer.
    void Activate();
    // Half opacity: the next tap wakes it instead of confirming.
    void Deactivate();
    // A tap on the bubble or the second tap on its object.
    void OnClick();
    bool IsActive() const { return isActive_; }
    // Shown in the scene.
    bool IsShown() const;
    const CountObject& cost() const { return cost_; }

    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    void Recolour();
    void RestartCloseTimer();
    void Hide();
    engine::Routine CloseAfterDelay();
    engine::Routine AllowClickAtEndOfFrame();
    engine::Routine HideNextFrame();

    CountObject cost_;
    bool hasCost_ = false;
    engine::RoutineHandle delayCloseCoroutine_;
    bool isActive_ = false;
    bool canClick_ = true;
    bool subscribed_ = false;
};

} // namespace game
