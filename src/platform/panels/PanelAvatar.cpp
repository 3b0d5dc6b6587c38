// The avatar picker's cells, its opening, the selection and its closing.
#include "platform/panels/PanelAvatar.h"

#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/save/PlayerPrefController.h"
#include "gameservices/user/PropertyPreset.h"
#include "platform/VornController.h"

#include <string>

namespace game {

// Wires the avatar cells to the picker and applies the one the player taps. Initialize gives each
// cell its index and a callback to SelectAvatar, which stores the choice and announces it. The
// callback holds the panel weakly, so a tap that outlives the panel does nothing. Index 0 stands
// for the profile picture, which can load late, so Show sets that cell up again.
void PanelAvatar::InitCell(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return;
    AvatarElement* cell = elements[static_cast<std::size_t>(index)].Get();
    if (cell == nullptr) return;
    const engine::WeakRef<PanelAvatar> self(this);
    cell->Init(index, [self](int32_t chosen) {
        if (PanelAvatar* panel = self.Get()) panel->SelectAvatar(chosen);
    });
}

void PanelAvatar::Initialize() {
    for (std::size_t i = 0; i < elements.size(); ++i)
        InitCell(static_cast<int32_t>(i));
}

void PanelAvatar::Show() {
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
    if (LoadedProfilePicture() != nullptr) InitCell(0);
}

void PanelAvatar::SelectAvatar(int32_t index) {
    // Stored before the message goes out, because SetAvatar reads the index back from
    // PlayerPrefController when it handles OnChangeAvatar.
    PlayerPrefController::SetAvatarIndex(index);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnChangeAvatar>());
    if (VornController* bridge = VornController::Instance())
        bridge->SetUserProperties(Vorn::PropertyPreset::avatar, std::to_string(index));
}

void PanelAvatar::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
