// The sign-in overlay: "Processing" while a sign-in runs, then its outcome, closed by a double tap, by
// Close(), or by itself 60 s after the last status (75 s after opening when no status came). The sign-in
// providers sit on its object or below it, in scene order. Scene service of the boot scene: it survives
// every later scene.
#pragma once

#include "core/container/SceneService.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <string>

namespace game {

class ILoginController;

class AccountTransactionController : public SceneService<AccountTransactionController> {
public:
    // The overlay arms its auto-close this long after opening (real time).
    static constexpr double ARM_SECONDS = 15.0;
    // An armed overlay closes itself once this much game time has passed since its stamp.
    static constexpr double AUTO_CLOSE_SECONDS = 60.0;
    // Two presses closer together than this close an armed overlay.
    static constexpr double DOUBLE_TAP_SECONDS = 0.25;
    static constexpr const char* DOUBLE_TAP_LINE = "\n\nDouble tap to close";

    // Scene data.
    engine::WeakRef<engine::Text> transactionStatus;
    engine::WeakRef<engine::Text> detailStatus;
    engine::WeakRef<engine::GameObject> panel;
    engine::WeakRef<engine::Animator> animator; // plays "Disappear" when a double tap closes the overlay

    bool autoClose = false;
    bool isOverlayActive = false;
    float timeStamp = 0;      // game time at which auto-close was last armed
    float clickTimeStamp = 0; // game time of the last press seen while armed

    void OpenTransactionOverlay();
    void ShowStatus(const std::string& tittle, const std::string& message);
    void Close();
    // Any provider on or below the overlay is signed in.
    bool IsLoggedIn() const;
    // Logs out the first signed-in provider in scene order, only that one, then forgets the cloud user.
    void LogOut();

    bool PanelShown() const;
    int disappearPlays = 0; // double-tap closings (tools and tests)

    void Update() override;

private:
    engine::Routine ArmAfterDelay();
    void HidePanel();
};

} // namespace game
