// The "Reset" scene: sends the player back to island 1 from its saved file.
#pragma once

namespace game {

void RegisterResetScene();

} // namespace game
