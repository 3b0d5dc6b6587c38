// The build menu's bomb card.
#include "ui/panels/BombElement.h"

#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/sheets/GemToEnergy.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/world2d/Camera.h"
#include "objects/bombs/Bomb.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/BuildingUI.h"
#include "ui/panels/MoveObjectUI.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

namespace game {

namespace {

void CloseMenu() {
    if (BuildingUI* menu = BuildingUI::ExistingInstance()) menu->Close();
}

} // namespace

// A held bomb item wins over gems: with 1 held the price is never compared. With none held, a
// price of 30 and 20 gems, the gem offer opens and nothing is spawned.
void BombElement::OnClick() {
    const GemToEnergy* pack = ConfigWrapperEnergyPack::GetEnergyPackById(id);
    const int held = DataWrapperItem::GetItem(id);
    const int price = pack != nullptr ? pack->gem : 0;
    if (held <= 0 && DataWrapperItem::Gem() < price) {
        PlayerPrefController::SetDemandIAP(DEMAND);
        if (UIPlay* hud = UIPlay::Instance()) hud->OnClickAddGem();
        CloseMenu();
        return;
    }
    // Nothing is deducted here; the flag only tells the bomb how it is to be paid for, true when
    // no item is held.
    SpawnForPlacement(id, held <= 0);
    CloseMenu();
}

Bomb* BombElement::SpawnForPlacement(const std::string& bombId, bool bought) {
    engine::GameObject* made = engine::Engine::Current().Instantiate(bombId, nullptr);
    Bomb* bomb = made != nullptr ? made->GetComponent<Bomb>() : nullptr;
    if (bomb == nullptr) {
        engine::Log::Error("build menu: the template \"" + bombId + "\" is no bomb");
        // Instantiate has already made the object, so one without a Bomb must be destroyed or it
        // would be left behind.
        if (made != nullptr) engine::Object::Destroy(made);
        return nullptr;
    }
    // Stays at cell (0, 0) when the grid or the camera is missing, and the search below then
    // starts there.
    engine::Vector2Int cell{};
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    CameraController* camera = CameraController::Instance();
    if (grid != nullptr && camera != nullptr && camera->MainCamera() != nullptr) {
        engine::Vector3 middle =
            camera->MainCamera()->ScreenToWorldPoint({static_cast<float>(engine::Screen::width() / 2),
                                                      static_cast<float>(engine::Screen::height() / 2), 0});
        middle.z = 0;
        cell = grid->WorldToCell(middle);
    }
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance()) {
        // The search writes to its own variable, so when it finds no room within SPAWN_RANGE the
        // bomb still goes to the middle cell, even an occupied one.
        engine::Vector2Int free = cell;
        if (paths->FindEmptyPosition(cell, bomb->area.size, SPAWN_RANGE, free)) cell = free;
    }
    // Cell, origin and payment are all set before placement starts.
    bomb->MoveToCell(cell);
    bomb->OriginPos = cell;
    bomb->SetSource(bought);
    bomb->OnStartBuilding();
    if (MoveObjectUI* bar = MoveObjectUI::ExistingInstance()) {
        // The bar keeps this callback and the bomb may be destroyed before it runs; the weak
        // reference then yields null instead of a dangling pointer.
        engine::WeakRef<Bomb> weak(bomb);
        bar->SubscribeNoCallBack([weak] {
            if (Bomb* placed = weak.Get()) placed->UndrawExplodeRange();
        });
    }
    if (camera != nullptr) camera->MoveTo(made, CAMERA_SECONDS);
    return bomb;
}

} // namespace game
