// The HUD's avatar icon: its picture, its dot and the picker it opens.
#include "platform/panels/SetAvatar.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/panels/AvatarElement.h"
#include "platform/panels/PanelAvatar.h"
#include "world/map/MapManager.h"

#include <cstdint>
#include <utility>

namespace game {

void SetAvatar::Start() {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnChangeAvatar, this);
        subscribed_ = true;
    }
    HideDotWhenSeen();
    UpdateAvatar();
    if (MapManager* map = MapManager::Instance()) {
        const engine::WeakRef<SetAvatar> self(this);
        map->SubscribeOnDestroy([self] {
            if (SetAvatar* icon = self.Get()) icon->Unsubscribe();
        });
    }
}

void SetAvatar::OnDestroy() {
    // The bus keeps a plain pointer: an icon that goes before the island's teardown leaves it as well.
    Unsubscribe();
}

void SetAvatar::Unsubscribe() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnChangeAvatar, this);
    subscribed_ = false;
}

void SetAvatar::HideDotWhenSeen() {
    if (engine::PlayerPrefs::GetString(STATUS_KEY, "") != "false") return;
    if (engine::GameObject* dot = iconStatus.Get()) dot->SetActive(false);
}

void SetAvatar::UpdateAvatar() {
    if (PlayerPrefController::AvatarIndex() == 0) {
        if (engine::SpritePtr profile = LoadedProfilePicture()) {
            if (engine::Image* image = avatarIcon.Get()) image->sprite = std::move(profile);
            return;
        }
        // After a restart the picture is not there until the Facebook provider has loaded it again; it
        // selects index 0 again then.
        PlayerPrefController::SetAvatarIndex(1);
    }
    const auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    const engine::WeakRef<SetAvatar> self(this);
    const int32_t asked = PlayerPrefController::AvatarIndex();
    // A picture that does not come leaves the previous one (the sprite service logs the miss); one that
    // comes after the avatar changed again is not the player's any more.
    sprites->GetIconSprite(
        AvatarSpriteName(asked),
        [self, asked](engine::SpritePtr sprite) {
            SetAvatar* icon = self.Get();
            if (icon == nullptr || sprite == nullptr || PlayerPrefController::AvatarIndex() != asked) return;
            if (engine::Image* image = icon->avatarIcon.Get()) image->sprite = std::move(sprite);
        },
        this);
}

void SetAvatar::OnClickOpenAvatarPanel() {
    if (PanelAvatar* picker = PanelAvatar::Instance()) picker->Show();
    engine::PlayerPrefs::SetString(STATUS_KEY, "false");
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnChangeAvatar>());
}

void SetAvatar::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnChangeAvatar) return;
    UpdateAvatar();
    HideDotWhenSeen();
}

} // namespace game
