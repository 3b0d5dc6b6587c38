// The avatar picker the HUD's avatar icon opens: one cell per avatar index, in order (cell i shows avatar
// i), and a tap on a cell makes it the player's avatar while the picker stays open. Popup: one lazily made
// instance per scene, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "platform/panels/AvatarElement.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <vector>

namespace game {

class PanelAvatar : public BasePopup<PanelAvatar> {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame that scales
    std::vector<engine::WeakRef<AvatarElement>> elements;

    // Every cell gets its index and the selection.
    void Initialize() override;
    // Opens the picker; cell 0 is set up again when a profile picture has come since.
    void Show();
    // Stores the index as the player's avatar, tells the interface and the back end; the picker stays open.
    void SelectAvatar(int32_t index);
    void OnClickClose();

private:
    void InitCell(int32_t index);
};

} // namespace game
