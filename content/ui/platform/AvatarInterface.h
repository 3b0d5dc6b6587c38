// The avatar screens as scene data: the HUD's avatar icon with its dot, and the avatar picker's popup
// template with one cell per avatar.
#pragma once

#include "engine/scene/GameObject.h"
#include "ui/framework/UIHolder.h"

namespace game {

// The picker's cells: avatar 0 (the profile picture) and the numbered avatars 1 to AVATAR_COUNT.
inline constexpr int AVATAR_COUNT = 11;

void RegisterAvatarInterfaceTemplates();
PopupTemplate AvatarPopupTemplate();
// The icon on the left of the HUD's top bar.
void BuildAvatarIcon(engine::GameObject* topBar);

} // namespace game
