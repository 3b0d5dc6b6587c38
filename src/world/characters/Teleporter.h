// One end of a linked pair of points on the island: a worker walking into its trigger shape is put down at
// this end's anchor and goes on with the walk it was making, when the other end's anchor lies in the zone
// the worker is heading for. Pairs, anchors and trigger shapes are laid out with the island scene.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/ContactListener2D.h"

namespace engine {
class GameObject;
}

namespace game {

class Character;

class Teleporter : public engine::Component, public engine::TriggerListener2D {
public:
    engine::WeakRef<Teleporter> otherSide;
    engine::WeakRef<engine::GameObject> anchor;

    // Nothing for none, or when the other end's anchor is not in the zone of the worker's target; otherwise
    // its walk stops, it stands on the middle of this anchor's cell and walks on to its target (with the
    // arrival, mining and forced-walk settings of the interrupted walk) when a route is found.
    void Teleport(Character* character);

    // A shape whose object (or body's object) carries a worker.
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace game
