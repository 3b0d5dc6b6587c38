// One cell of the avatar picker: the picture of its avatar index, with the highlight and the tick shown
// while that index is the player's. Avatar 0 is the Facebook profile picture, shown only once it has been
// loaded; every other index i is the icon "avatar_" + i. Component of the picker's template.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/world2d/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

// The profile picture of the Facebook sign-in; none until that provider has loaded it this run.
engine::SpritePtr LoadedProfilePicture();
// The icon name of a numbered avatar: "avatar_" + index.
std::string AvatarSpriteName(int32_t index);

class AvatarElement : public engine::Component, public IMessageHandle {
public:
    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> highlight;
    engine::WeakRef<engine::GameObject> tick;

    int32_t index = 0;
    std::function<void(int32_t)> onClick;

    // Takes the cell's index and tap handler; cell 0 hides itself without a profile picture and shows it
    // with one. A cell that shows no picture yet asks for its avatar's icon; one that shows a picture keeps
    // it.
    void Init(int32_t avatarIndex, std::function<void(int32_t)> onSelected);
    void OnClickSelected();
    // The highlight and the tick exactly when the stored avatar index is this cell's.
    void UpdateAvatar();

    void Handle(const Message& message) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    bool subscribed_ = false;
};

} // namespace game
