// The remove-ads offer's popup with its notice, and the HUD's remove-ads button, as scene data.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Draws `root` (a popup's full-screen root) and takes its touches above every other popup: the offer and the
// shop it opens come over the building panel whose opening they stand before.
void OverPopups(engine::GameObject* root);
// The template "RemoveAdPanel": the offer's three states in one frame, and the notice over it.
engine::GameObject* BuildRemoveAdPanel(engine::GameObject* parent);
// The HUD's remove-ads button with its badge, under the HUD's top bar, and the controller that shows it on
// `hud` (the HUD's canvas, always active); the controller's HUD button opens the offer.
void BuildRemoveAdButton(engine::GameObject* hud, engine::GameObject* topBar);

} // namespace game
