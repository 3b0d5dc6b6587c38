// The move bar.
#include "ui/panels/MoveObjectUI.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/animation/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/widgets/Button.h"
#include "ui/hud/UIPlay.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"

namespace game {

namespace {
// Shows a bar of buttons during a move and passes each press to the callbacks that the move's
// owner added. Subscribing a callback also reveals its button, and the grid's tile drawing decides
// whether Yes can be pressed. Yes and No run their callbacks, hide the bar and then end the move
// in the building manager and grid, while Flip leaves the bar up. Show and Hide each cancel the
// other's delayed task, so the latest call decides the state of the bar and the HUD's bottom part.
void SetShown(const engine::WeakRef<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void FinishMove() {
    if (BuildingManager* manager = BuildingManager::Instance()) manager->StopMoving();
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->ClearArea();
}
} // namespace

void MoveObjectUI::Initialize() {
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) {
        engine::WeakRef<MoveObjectUI> self(this);
        grid->onDrawMoveTiles.Subscribe(
            [self](bool allGreen) {
                if (MoveObjectUI* bar = self.Get()) bar->SetButtonYesActive(allGreen);
            },
            Lifetime());
    }
}

void MoveObjectUI::Show() {
    // A pending hide would otherwise switch the bar off after it was shown again, for instance
    // when Show follows Hide within the 0.25 seconds of the hide clip.
    hideTask_.Kill();
    gameObject()->SetActive(true);
    if (engine::Animator* clips = animator.Get()) clips->Play(showAnimation);
    // Undoes the blocking left by Hide or OnClickClose.
    SetButtonsInteractable(true);
    // A caller that wants Flip subscribes after showing.
    SetShown(buttonFlip, false);
    bottomTask_.Kill();
    bottomTask_ = engine::Tweens::DelayedCall(BOTTOM_HIDE_DELAY, [] {
                      if (UIPlay* hud = UIPlay::Instance()) hud->HideBottomUI();
                  }).SetTarget(static_cast<const engine::Object*>(this));
}

void MoveObjectUI::Hide() {
    SetButtonsInteractable(false);
    ClearCallbacks();
    if (engine::Animator* clips = animator.Get()) clips->Play(hideAnimation);
    // A bar hidden within BOTTOM_HIDE_DELAY of showing must not hide the HUD's bottom part
    // afterwards.
    bottomTask_.Kill();
    hideTask_.Kill();
    engine::WeakRef<MoveObjectUI> self(this);
    hideTask_ = engine::Tweens::DelayedCall(hideAnimationSeconds, [self] {
                    MoveObjectUI* bar = self.Get();
                    if (bar == nullptr) return;
                    bar->gameObject()->SetActive(false);
                    if (UIPlay* hud = UIPlay::Instance()) hud->ShowBottomUI();
                }).SetTarget(static_cast<const engine::Object*>(this));
}

// Needs a Yes that is interactable, so red tiles block it, and so does the hide animation that
// follows a first press.
void MoveObjectUI::Yes() {
    engine::Button* yes = buttonYes.Get();
    if (!IsMovingState() || yes == nullptr || !yes->interactable()) return;
    // A callback may add to the lists or hide the bar: run what was there when the button was pressed.
    const auto callbacks = onClickYes;
    Run(callbacks);
    // Hide empties the callback lists, so it comes after Run; a callback added during Run is
    // dropped here without running.
    Hide();
    if (placeClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(placeClip);
    FinishMove();
}

// Cancelling depends on the bar being shown, not on the tiles, so a greyed Yes does not stop it.
void MoveObjectUI::No() {
    if (!IsMovingState()) return;
    const auto callbacks = onClickNo;
    Run(callbacks);
    Hide();
    FinishMove();
}

void MoveObjectUI::Flip() {
    if (!IsMovingState()) return;
    const auto callbacks = onClickFlip;
    Run(callbacks);
}

void MoveObjectUI::OnClickClose() {
    SetButtonsInteractable(false);
}

void MoveObjectUI::YesStatic() {
    if (MoveObjectUI* bar = ExistingInstance()) bar->Yes();
}

void MoveObjectUI::SubscribeYesCallBack(std::function<void()> action) {
    // An empty action hides the button but leaves callbacks added earlier in the list.
    SetShown(buttonYes, action != nullptr);
    if (action) onClickYes.push_back(std::move(action));
}

void MoveObjectUI::SubscribeNoCallBack(std::function<void()> action) {
    SetShown(buttonNo, action != nullptr);
    if (action) onClickNo.push_back(std::move(action));
}

void MoveObjectUI::SubscribeFlipCallBack(std::function<void()> action) {
    SetShown(buttonFlip, action != nullptr);
    if (action) onClickFlip.push_back(std::move(action));
}

void MoveObjectUI::SetButtonYesActive(bool isActive) {
    engine::Button* yes = buttonYes.Get();
    if (yes == nullptr) return;
    // The graphic is dimmed to half opacity along with the blocking, so the look matches what a
    // press does.
    if (engine::Graphic* graphic = yes->targetGraphic.Get())
        graphic->color = isActive ? engine::Color(1, 1, 1, 1) : engine::Color(1, 1, 1, 0.5f);
    yes->SetInteractable(isActive);
}

bool MoveObjectUI::IsButtonYesActive() const {
    const engine::Button* yes = buttonYes.Get();
    return yes != nullptr && yes->interactable();
}

// Stays true while the hide clip plays, because the object is deactivated after it.
bool MoveObjectUI::IsMovingState() const {
    return gameObject()->activeInHierarchy();
}

// Covers deactivation that did not go through Hide. With every button off and the lists empty, the
// next move starts with the buttons its own subscriptions reveal.
void MoveObjectUI::OnDisable() {
    SetShown(buttonYes, false);
    SetShown(buttonNo, false);
    SetShown(buttonFlip, false);
    ClearCallbacks();
}

void MoveObjectUI::SetButtonsInteractable(bool interactable) {
    for (const auto* button : {&buttonYes, &buttonNo, &buttonFlip})
        if (engine::Button* b = button->Get()) b->SetInteractable(interactable);
}

void MoveObjectUI::ClearCallbacks() {
    onClickYes.clear();
    onClickNo.clear();
    onClickFlip.clear();
}

void MoveObjectUI::Run(const std::vector<std::function<void()>>& callbacks) {
    for (const auto& callback : callbacks)
        if (callback) callback();
}

} // namespace game
