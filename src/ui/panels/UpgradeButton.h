// The "Upgrade" button of the production panels: opens the upgrade panel for the panel's building, on
// island 1 while the building can still rise, greyed below the next level's unlock level.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class UpgradeButton : public engine::Component {
public:
    static constexpr int UPGRADE_HINT_ID = 3;

    // Template values.
    std::string passiveTutTemplate;
    engine::WeakRef<engine::Button> button;
    engine::WeakRef<engine::Text> text;

    std::string idBuilding;
    std::function<void()> onClick;
    engine::WeakRef<engine::GameObject> passiveTutorialObject;

    void Init(const std::string& buildingId, std::function<void()> action);
    void OnClickUpgrade();
};

} // namespace game
