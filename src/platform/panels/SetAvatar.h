// The HUD's avatar icon: the player's avatar (the Facebook profile picture for index 0 once it has been
// loaded, else the numbered icon), and a dot that invites the player to the picker until it has been opened
// once. Component of the HUD, subscribed until the island is torn down.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"

namespace game {

class SetAvatar : public engine::Component, public IMessageHandle {
public:
    // "false" once the picker has been opened; anything else, absent included, shows the dot.
    static constexpr const char* STATUS_KEY = "status_avatar";

    // Scene data.
    engine::WeakRef<engine::Image> avatarIcon;
    engine::WeakRef<engine::GameObject> iconStatus; // the new-feature dot

    // Index 0 shows the profile picture when there is one; without one index 1 is stored in its place.
    // Then the stored index's icon is asked for and shown when it comes.
    void UpdateAvatar();
    // The HUD icon's tap: the picker opens and the dot goes for good.
    void OnClickOpenAvatarPanel();

    void Handle(const Message& message) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HideDotWhenSeen();
    void Unsubscribe();
    bool subscribed_ = false;
};

} // namespace game
