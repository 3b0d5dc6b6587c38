// The side-quest pass on the island's interface: the HUD icon of each island's pass, and the templates of
// the pass panel, its task rows and milestone buttons, its tutorial popup and the reward summary.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

void RegisterSideQuestTemplates();
// The pass icons and the controller of the panels, on the HUD's top bar.
void BuildSideQuestIcons(engine::GameObject* topBar);

} // namespace game
