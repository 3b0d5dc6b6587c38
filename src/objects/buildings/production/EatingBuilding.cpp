// The dining table's plates, panel and eating scene.
#include "objects/buildings/production/EatingBuilding.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/sheets/ToolData.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/SpriteRenderer.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IEatingPanel.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/characters/PlayerAnimation.h"

#include <algorithm>

namespace game {

// Shows the food held as plates on a table, opens the eating panel and seats the characters. Awake
// requests every food's picture ahead of time and the callbacks fill foodSprites, which ShowFood
// consults first. ActivateCurrentFoodPlacement picks the arrangement for the level and stores it
// in activeFoodPlacement; SpawnFoodOnTable fills that one, so it has to run second. Activation and
// level-up run the pair, while food messages only refill the plates.
void EatingBuilding::Awake() {
    BuildingObject::Awake();
    const SpriteController* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    engine::WeakRef<EatingBuilding> self(this);
    for (const ToolData& row : ConfigWrapperItem::GetAllToolData()) {
        if (!row.IsFood()) continue;
        const std::string foodId = row.id;
        sprites->GetGameplaySprite(
            foodId,
            [self, foodId](engine::SpritePtr sprite) {
                if (EatingBuilding* table = self.Get(); table != nullptr && sprite)
                    table->foodSprites[foodId] = sprite;
            },
            this);
    }
}

void EatingBuilding::OnActivate() {
    foodMessages_.Subscribe();
    ActivateCurrentFoodPlacement();
    SpawnFoodOnTable();
}

// The base class sees each message first; the two food messages then redraw the whole table from
// the inventory rather than adjusting one plate.
void EatingBuilding::Handle(const Message& message) {
    BuildingObject::Handle(message);
    if (message.type == ZelMessageType::OnCollectToolCraft || message.type == ZelMessageType::OnConsumeItem)
        SpawnFoodOnTable();
}

void EatingBuilding::ActivateCurrentFoodPlacement() {
    engine::GameObject* holder = foodPlacementHolder.Get();
    if (holder == nullptr || holder->childCount() == 0) return;
    const int level = DataWrapperBuilding::GetBuildingLevel(id);
    const int maxLevel = std::max(ConfigWrapperBuilding::GetBuildingMaxLevel(id), 1);
    // Also within the arrangements the template holds: a sheet with more levels than arrangements shows
    // the last one.
    const int last = std::min(maxLevel, static_cast<int>(holder->childCount())) - 1;
    // Arrangements count from 0 and levels from 1. With 5 levels but 3 arrangements, last is 2:
    // level 0 and level 1 both give 0, level 2 gives 1, and level 5 is held at 2.
    const auto chosen = static_cast<std::size_t>(std::clamp(level - 1, 0, last));
    // All arrangements are switched off first, so whichever one the scene or an earlier level left
    // on cannot stay visible beside the chosen one.
    for (std::size_t i = 0; i < holder->childCount(); ++i)
        holder->GetChild(i)->SetActive(false);
    engine::GameObject* placement = holder->GetChild(chosen);
    placement->SetActive(true);
    activeFoodPlacement = placement;
}

void EatingBuilding::SpawnFoodOnTable() {
    engine::GameObject* placement = activeFoodPlacement.Get();
    if (placement == nullptr) return;
    const std::vector<std::string>& foods = DataWrapperItem::GetAllFoodInInventory();
    for (std::size_t i = 0; i < placement->childCount(); ++i) {
        engine::GameObject* spot = placement->GetChild(i);
        // With 2 foods and 5 spots, spots 2 to 4 are hidden. Foods beyond the last spot are simply
        // not drawn.
        if (i >= foods.size()) {
            spot->SetActive(false);
            continue;
        }
        spot->SetActive(true);
        ShowFood(spot, foods[i]);
    }
}

void EatingBuilding::ShowFood(engine::GameObject* spot, const std::string& foodId) {
    auto* plate = spot->GetComponent<engine::SpriteRenderer>();
    if (plate == nullptr) return;
    if (auto it = foodSprites.find(foodId); it != foodSprites.end()) {
        plate->sprite = it->second;
        return;
    }
    // The picture has not arrived yet, so it is requested for this plate directly. Until it comes
    // the plate keeps the sprite it had.
    const SpriteController* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    // The renderer may be destroyed before the picture loads, so the callback holds it weakly.
    engine::WeakRef<engine::SpriteRenderer> target(plate);
    sprites->GetGameplaySprite(
        foodId,
        [target](engine::SpritePtr sprite) {
            if (engine::SpriteRenderer* renderer = target.Get(); renderer != nullptr && sprite)
                renderer->sprite = sprite;
        },
        this);
}

void EatingBuilding::OpenFunctionPanel() {
    if (CameraController* camera = CameraController::Instance()) {
        camera->MoveTo(gameObject(), {0, 1, 0}, CAMERA_SECONDS);
        camera->Zoom(PANEL_ZOOM, CAMERA_SECONDS);
    }
    ShowInterstitial();
    // An unbuilt table offers its upgrade instead of the eating panel; the camera has moved in
    // either case.
    if (DataWrapperBuilding::GetBuildingLevel(id) <= 0) {
        OpenUpgradeOrRefuse();
        return;
    }
    if (IEatingPanel* panel = Seam<IEatingPanel>::Instance()) panel->Init(id);
}

void EatingBuilding::LevelUp() {
    BuildingObject::LevelUp();
    // The food capacity is recalculated after the base level-up, and the arrangement is chosen
    // before the plates are filled, since the new level may have a different set of spots.
    DataWrapperBuilding::CalculateMaxFood();
    ActivateCurrentFoodPlacement();
    SpawnFoodOnTable();
}

void EatingBuilding::Eat() {
    const CharacterController* controller = CharacterController::Instance();
    engine::GameObject* seats = eatingPos.Get();
    if (controller == nullptr || seats == nullptr) return;
    const engine::Vector3 table = transform().position();
    for (std::size_t i = 0; i < controller->characters.size(); ++i) {
        Character* character = controller->characters[i].Get();
        if (character == nullptr || !character->canEat ||
            !DataWrapperCharacter::IsCharacterUnlocked(character->characterName))
            continue;
        // Seats go by position in the character list, not by order of sitting: if character 1
        // cannot eat, character 2 still takes seat 2.
        if (i >= seats->childCount()) continue; // a template with fewer seats than characters
        // A tween still running on the character would go on moving it away from its seat.
        engine::Tweens::Kill(character->transform());
        // Clears any offset left on the character's first child, so the picture sits exactly on
        // the seat.
        if (engine::GameObject* image = character->gameObject()->GetChild(0))
            image->transform().localPosition = {0, 0, 0};
        character->transform().SetPosition(seats->GetChild(i)->transform().position());
        character->PlayAnimation(PlayerAnimation::Eat, 0, {});
        // The direction is taken after the move, so it points from the seat to the table and not
        // from where the character stood before.
        character->ChangePose(table - character->transform().position());
    }
}

} // namespace game
