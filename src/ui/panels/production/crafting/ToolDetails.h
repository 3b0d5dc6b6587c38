// The crafting panel's detail card: the tool's name, craft time, energy for a food, and up to three
// requirement rows.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <array>
#include <string>

namespace game {

class MaterialUI;

class ToolDetails : public engine::Component {
public:
    static constexpr std::size_t ROWS = 3;

    // Scene data.
    engine::WeakRef<engine::GameObject> bg;
    engine::WeakRef<engine::Text> nameText;
    engine::WeakRef<engine::Text> timeText;
    engine::WeakRef<engine::GameObject> energyIcon;
    engine::WeakRef<engine::Text> energyText;
    std::array<engine::WeakRef<MaterialUI>, ROWS> materialUI;
    // The tool shown last; kept while the card is hidden and across openings of the panel.
    std::string ToolId;

    void Init(const std::string& id);
};

} // namespace game
