// On islands with their own mineral pictures, swaps the picture shown for the island sheet's picture of
// the same name whenever its object becomes active.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/SpriteRenderer.h"

#include <functional>
#include <string>

namespace game {

class SpriteAtlasLoader : public engine::Component {
public:
    // The picture component of its own object, taken as it wakes when not set.
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;

    // The mineral picture sheet of the island being played; empty on the first two islands, which show the
    // shared pictures, and wherever the island has none. The island's map manager fills it while it lives.
    static inline std::function<std::string()> mineralSheet;
    static std::string MineralSheet();

    void Awake() override;
    void OnEnable() override;
};

} // namespace game
