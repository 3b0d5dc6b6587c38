// The purchase overlay: "Processing" while the store works on a purchase; a success hides it, a failure
// shows "Failed" with the store's reason and the double-tap line. A processing overlay becomes closable
// 15 s after it opened, a failed one at once; once closable it hides itself 45 s after its stamp or on two
// presses less than 0.25 s apart. Scene service of the island scene.
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>

namespace game {

class IAPTransactionStatus : public SceneService<IAPTransactionStatus> {
public:
    // A processing overlay becomes closable this long after it opened.
    static constexpr int CLOSABLE_AFTER_MS = 15000;
    // A closable overlay hides itself once this much frame time has passed since its stamp.
    static constexpr double AUTO_CLOSE_SECONDS = 45.0;
    // Two presses closer together than this hide a closable overlay.
    static constexpr double DOUBLE_TAP_SECONDS = 0.25;
    // The reason a success is shown with (not read).
    static constexpr int SUCCESS_REASON = 7;
    static constexpr const char* PROCESSING = "Processing";
    static constexpr const char* FAILED = "Failed";
    static constexpr const char* DOUBLE_TAP_LINE = "<color=#005ed2>Double tap to close.</color>";

    // Scene data.
    engine::WeakRef<engine::Text> transactionStatus; // the headline
    engine::WeakRef<engine::Text> buyStatus;         // the detail line
    engine::WeakRef<engine::GameObject> panel;

    bool autoClose = false;
    float timeStamp = 0;      // frame-clock seconds when autoClose was last armed
    float clickTimeStamp = 0; // frame-clock seconds of the last press

    void OpenTransactionOverlay();
    // A success sends OnDataChange and hides the overlay; a failure shows "Failed", the reason's name when
    // there is a product, and the double-tap line.
    void ShowStatus(bool isSuccess, const engine::StoreProduct* product, int reason);
    bool PanelShown() const;

    void Update() override;

private:
    engine::Routine ArmAfterDelay(std::uint64_t opening);
    void Hide();

    // Each opening arms only itself: a later opening's wait is not cut short by an earlier one.
    std::uint64_t opening_ = 0;
};

} // namespace game
