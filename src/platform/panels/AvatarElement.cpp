// The avatar picker's cell: its picture, its selection marks and its subscription while it is shown.
#include "platform/panels/AvatarElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/save/PlayerPrefController.h"
#include "platform/FacebookController.h"

#include <utility>

namespace game {

// Init gives the cell its index, tap handler and picture, taking the loaded profile picture for
// index 0 and sending a sprite request for the others. While enabled, the cell listens on the
// message bus and recomputes both marks from the stored avatar index when the avatar changes.
// subscribed_ records whether the cell was added to the bus, so adding and removing stay paired
// across enable, disable and destroy.
engine::SpritePtr LoadedProfilePicture() {
    const FacebookController* facebook = FacebookController::Instance();
    return facebook != nullptr ? facebook->ProfilePicture : nullptr;
}

std::string AvatarSpriteName(int32_t index) {
    return std::string("avatar_").append(std::to_string(index));
}

void AvatarElement::Init(int32_t avatarIndex, std::function<void(int32_t)> onSelected) {
    onClick = std::move(onSelected);
    index = avatarIndex;
    engine::Image* picture = icon.Get();
    if (index == 0) {
        engine::SpritePtr profile = LoadedProfilePicture();
        if (profile == nullptr) {
            gameObject()->SetActive(false);
            return;
        }
        gameObject()->SetActive(true);
        if (picture != nullptr) picture->sprite = std::move(profile);
    }
    // A visible cell 0 ends here: its sprite was just set, or it has no image, so "avatar_0" is
    // never requested.
    if (picture == nullptr || picture->sprite.get() != nullptr) return;
    const auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    const engine::WeakRef<AvatarElement> self(this);
    // A picture that does not come leaves the cell as it was (the sprite service logs the miss).
    sprites->GetIconSprite(
        AvatarSpriteName(index),
        [self](engine::SpritePtr sprite) {
            // The cell may be destroyed before the sprite arrives, so both it and its image are
            // looked up again.
            AvatarElement* cell = self.Get();
            if (cell == nullptr || sprite == nullptr) return;
            if (engine::Image* image = cell->icon.Get()) image->sprite = std::move(sprite);
        },
        this);
}

void AvatarElement::OnClickSelected() {
    if (onClick) onClick(index);
}

void AvatarElement::UpdateAvatar() {
    const bool selected = PlayerPrefController::AvatarIndex() == index;
    if (engine::GameObject* mark = highlight.Get()) mark->SetActive(selected);
    if (engine::GameObject* mark = tick.Get()) mark->SetActive(selected);
}

void AvatarElement::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnChangeAvatar) UpdateAvatar();
}

void AvatarElement::OnEnable() {
    if (!subscribed_) {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnChangeAvatar, this);
            // Set only when a bus was found, so a cell enabled without one tries again at the next
            // enable.
            subscribed_ = true;
        }
    }
    // A change made while the cell was disabled sent it no message, so the marks are refreshed
    // here.
    UpdateAvatar();
}

void AvatarElement::OnDisable() {
    Unsubscribe();
}

void AvatarElement::OnDestroy() {
    // The bus keeps a plain pointer.
    Unsubscribe();
}

void AvatarElement::Unsubscribe() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnChangeAvatar, this);
    subscribed_ = false;
}

} // namespace game
