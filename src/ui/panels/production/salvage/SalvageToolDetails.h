// The salvage panel's detail card: the tool's name, salvage time and up to three requirement rows. It keeps
// no tool id: whether it shows is what the panel asks.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <array>
#include <string>

namespace game {

class SalvageMateriaUI;

class SalvageToolDetails : public engine::Component {
public:
    static constexpr std::size_t ROWS = 3;

    // Scene data.
    engine::WeakRef<engine::GameObject> bg;
    engine::WeakRef<engine::Text> nameText;
    engine::WeakRef<engine::Text> timeText;
    std::array<engine::WeakRef<SalvageMateriaUI>, ROWS> materialUI;

    void Init(const std::string& id);
};

} // namespace game
