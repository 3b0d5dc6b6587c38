// The play-testers' cheat panel of an island scene, as scene data: a small button under the HUD's top bar
// that opens a sheet of fields and cheats. The panel's component hides all of it on other devices.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class CheatButton;

// Builds the panel on its own canvas above the popup layer; answers its component.
CheatButton* BuildCheatPanel();

} // namespace game
