// The dining table: one plate per food unit held, arranged by the table's level, the eating panel once it
// is built, and the eating scene that seats the characters who can eat.
#pragma once

#include "core/container/BusSubscription.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Sprite.h"
#include "objects/buildings/BuildingObject.h"

#include <string>
#include <unordered_map>

namespace engine {
class GameObject;
}

namespace game {

class EatingBuilding final : public BuildingObject {
public:
    static constexpr float CAMERA_SECONDS = 1.0f;
    static constexpr float PANEL_ZOOM = 5.0f;

    // Scene data.
    engine::WeakRef<engine::GameObject> eatingPos;           // child i: the seat of the i-th character
    engine::WeakRef<engine::GameObject> foodPlacementHolder; // child k: the plates of level k + 1
    // The arrangement shown now: its children are the plate spots, one per food unit the table holds.
    engine::WeakRef<engine::GameObject> activeFoodPlacement;
    // Food id -> picture, filled as the pictures arrive.
    std::unordered_map<std::string, engine::SpritePtr> foodSprites;

    void Awake() override;
    void Handle(const Message& message) override;
    void OpenFunctionPanel() override;
    void LevelUp() override;
    // Only the foods' messages are heard: another object's move does not make the table settle.
    void OnActivate() override;
    void OnDeactivate() override { foodMessages_.Unsubscribe(); }

    // Every unlocked character that can eat sits at its seat, plays its eating animation and faces the
    // table; the others stay where they are and their seats stay empty.
    void Eat();
    void ActivateCurrentFoodPlacement();
    // One plate per food unit held, in the saved order; the other spots are empty.
    void SpawnFoodOnTable();

private:
    void ShowFood(engine::GameObject* spot, const std::string& foodId);

    BusSubscription foodMessages_{this, {ZelMessageType::OnCollectToolCraft, ZelMessageType::OnConsumeItem}};
};

} // namespace game
