// One seed of the seed picker: the crop's icon, grey with its unlock level while the player is below it,
// else with the count of its harvest held; dragged to plant, clicked for its detail bubble.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Material.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class PlantElement : public engine::Component {
public:
    // Template data.
    std::string id; // the plant id
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textAmount;
    engine::WeakRef<engine::GameObject> selection;
    engine::MaterialPtr grayMat;

    bool IsUnlocked() const;

    void OnEnable() override;
    // Bound to the element's drag and click events.
    void OnDrag();
    void OnClick();

private:
    engine::MaterialPtr normalMat_;
    bool normalKnown_ = false;
};

} // namespace game
