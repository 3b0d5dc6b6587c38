// An area of the island with its own looping sound: it plays while the map camera is inside the zone's
// trigger shape. The camera's object carries the "MainCamera" tag and a touch shape on a body.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/world2d/ContactListener2D.h"

namespace game {

class MusicZone : public engine::Component, public engine::TriggerListener2D {
public:
    engine::AudioClipPtr clip;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

} // namespace game
