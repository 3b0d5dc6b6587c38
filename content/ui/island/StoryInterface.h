// The island's story: the tutorial and dialog controllers, the tutorials' holders and steps, and the
// dialog popup with its speakers.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Under `progression` (the island's progression object): both controllers, each on an object of its own;
// beside it the tutorials' canvas (its state machine rests on child 0, the island's tutorials follow) and the
// dialog canvas, which stands apart from the popup layer so the layer's fade never takes the dialog with it.
void BuildIslandStory(int mapId, engine::GameObject* progression);

} // namespace game
