// On islands with their own mineral pictures, swaps the picture shown for the island sheet's picture of
// the same name whenever its object becomes active.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/SpriteRenderer.h"

#include <string>

namespace game {

class SpriteAtlasLoader : public engine::Component {
public:
    // The picture component of its own object, taken as it wakes when not set.
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;

    // The island's mineral picture sheet (set by the map loader); empty: there is none.
    static std::string MineralSheet();

    void Awake() override;
    void OnEnable() override;
};

} // namespace game
