// The move bar: Yes, No and Flip for the object being moved or placed. Whoever starts a move adds its
// callbacks; the bar runs them in the order they were added, then hides and returns the island to idle.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IMoveBar.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
} // namespace engine

namespace game {

class MoveObjectUI : public BasePopup<MoveObjectUI, IMoveBar> {
public:
    // The HUD's bottom bar starts fading out this long after the bar shows.
    static constexpr float BOTTOM_HIDE_DELAY = 0.1f;

    // Template values.
    engine::WeakRef<engine::Button> buttonNo;
    engine::WeakRef<engine::Button> buttonYes;
    engine::WeakRef<engine::Button> buttonFlip;
    engine::WeakRef<engine::Animator> animator;
    std::string showAnimation = "Show";
    std::string hideAnimation = "Hide";
    // The length of the hide clip: the bar deactivates when it has played.
    float hideAnimationSeconds = 0.25f;
    engine::AudioClipPtr placeClip;

    std::vector<std::function<void()>> onClickYes;
    std::vector<std::function<void()>> onClickNo;
    std::vector<std::function<void()>> onClickFlip;

    // Every drawing of the preview tiles enables or greys Yes.
    void Initialize() override;

    void Show() override;
    void Hide();
    void Yes();
    void No() override;
    void Flip();
    void OnClickClose();
    // Yes on the live bar, for a scene button; nothing without one.
    static void YesStatic();

    void SubscribeYesCallBack(std::function<void()> action) override;
    void SubscribeNoCallBack(std::function<void()> action) override;
    void SubscribeFlipCallBack(std::function<void()> action) override;

    void SetButtonYesActive(bool isActive);
    bool IsButtonYesActive() const;
    // Whether the bar is shown.
    bool IsMovingState() const;

    void OnDisable() override;

private:
    void SetButtonsInteractable(bool interactable);
    void ClearCallbacks();
    static void Run(const std::vector<std::function<void()>>& callbacks);

    engine::Tween hideTask_;
    engine::Tween bottomTask_;
};

} // namespace game
