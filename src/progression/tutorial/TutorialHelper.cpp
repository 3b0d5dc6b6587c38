// The tutorial actions, the hands' loop and the touch block of a step's content.
#include "progression/tutorial/TutorialHelper.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/scenes/SceneController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "data/save/PlatformCalls.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/buildings/production/HarvestTool.h"
#include "objects/buildings/production/ProductionBuilding.h"
#include "objects/buildings/production/ToolCollect.h"
#include "objects/buildings/timed/EnergyBuilding.h"
#include "objects/buildings/timed/EnergyTradeBuilding.h"
#include "objects/farms/Farm.h"
#include "objects/farms/PlantingUI.h"
#include "objects/minerals/Mineral.h"
#include "progression/DialogController.h"
#include "progression/islands/MapElement.h"
#include "progression/islands/MapPopup.h"
#include "progression/tutorial/Vector2IntHolder.h"
#include "progression/tutorial/Vector3Holder.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/UIHolder.h"
#include "ui/framework/seams/TutorialTaps.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/map/MapManager.h"

namespace game {

namespace {

// Carries out the actions of a tutorial step's content: it loops the pointing hands while the
// content is enabled, steers the camera, taps objects on the map and buttons of open panels, and
// shortens crafting and energy timers. A focus call also blocks touches in the name of this game
// object, and OnDisable gives that block back. Crafting changes go through the data wrappers and
// are then saved at once. Actions that run later capture copies or weak references, because the
// arguments they were called with may be gone by then.
void SaveNow() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

// The dialog popup is shown and hidden as an object: the dialog stays current while it is hidden.
void ShowDialogPopup(bool active) {
    DialogController* dialogs = DialogController::Instance();
    engine::GameObject* popup = dialogs != nullptr ? dialogs->Popup() : nullptr;
    if (popup == nullptr) {
        engine::Log::Warning("TutorialHelper: no dialog popup to show or hide");
        return;
    }
    popup->SetActive(active);
}

// A missing holder or map gives null, which callers treat like a cell without a mineral.
Mineral* MineralAt(Vector2IntHolder* holder) {
    const MapManager* map = MapManager::Instance();
    if (holder == nullptr || map == nullptr) return nullptr;
    return map->GetMineral(holder->vector);
}

// The panels tapped are open ones: none is made for a tap. A missing one is worth a line in the log, since
// the step then waits for a tap that never comes.
template <class I> I* TappedPanel(const char* action) {
    I* panel = Seam<I>::ExistingInstance();
    if (panel == nullptr)
        engine::Log::Warning(std::string("TutorialHelper: ").append(action).append(" finds no panel to tap"));
    return panel;
}

} // namespace

// ---- Shown and hidden ----------------------------------------------------------------------------------

void TutorialHelper::OnEnable() {
    onTutorialElementAppear.Invoke();
    // Each hand gets a routine of its own, so one with missing parts ends alone and the others go
    // on.
    for (const TutorialHand& hand : tutorialHands)
        StartCoroutine(MoveHandRoutine(hand));
}

void TutorialHelper::OnDisable() {
    // The routines stop with the component; their hands' moves are stopped here.
    for (const TutorialHand& hand : tutorialHands)
        if (UISkeletonAnimationController* skeleton = hand.handSkeleton.Get())
            engine::Tweens::Kill(skeleton->gameObject()->transform());
    // Sent whether or not a focus call took the block during this showing; the game object is the
    // key that BlockTouches used.
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->UnsubscribeTouchBlocker(gameObject());
    onTutorialElementDisappear.Invoke();
}

// Plays press, drag and release in an endless loop until a part is gone or the component stops.
// The hand is taken by value: the copy lives in the coroutine's frame, while a reference would
// rely on the list staying unchanged across the waits.
engine::Routine TutorialHelper::MoveHandRoutine(TutorialHand hand) {
    UISkeletonAnimationController* skeleton = hand.handSkeleton.Get();
    if (skeleton == nullptr || hand.positionHolders.size() < 2) {
        engine::Log::Error("TutorialHelper on '" + gameObject()->name() +
                           "': a hand needs its skeleton and two position holders");
        co_return;
    }
    const engine::WeakRef<engine::GameObject> handObject(skeleton->gameObject());
    // Hidden for one frame. After it is shown again there is no wait before the first placing
    // below, so it is not seen at its old spot.
    handObject.Get()->SetActive(false);
    co_await engine::NextFrame{};
    if (handObject.Get() == nullptr) co_return;
    handObject.Get()->SetActive(true);
    for (;;) {
        // Looked up again in each round, since any of these may be destroyed during a wait. It
        // also means that a press point that has moved is followed from the next round on.
        engine::GameObject* shown = handObject.Get();
        const engine::GameObject* press = hand.positionHolders[0].Get();
        const engine::GameObject* release = hand.positionHolders[1].Get();
        skeleton = hand.handSkeleton.Get();
        if (shown == nullptr || press == nullptr || release == nullptr || skeleton == nullptr) co_return;
        shown->transform().SetPosition(press->transform().position());
        skeleton->PlayAnimationDuplicate(HAND_PRESS, false);
        co_await engine::WaitSeconds{HAND_PRESS_SECONDS};

        // The pointers from before the wait may be stale, so those still needed are fetched again.
        // The press point has done its part and is left out.
        shown = handObject.Get();
        release = hand.positionHolders[1].Get();
        skeleton = hand.handSkeleton.Get();
        if (shown == nullptr || release == nullptr || skeleton == nullptr) co_return;
        skeleton->AddAnimation(HAND_IDLE, true, 0);
        // The release position is read once per drag, so a point that moves meanwhile is met only
        // in the next round. The transform is set as the target because OnDisable kills moves by
        // that same transform.
        engine::Tweens::Move(shown->transform(), release->transform().position(), HAND_MOVE_SECONDS)
            .SetEase(engine::Ease::Linear)
            .SetTarget(shown->transform());
        // This wait has its own constant, apart from the move's duration. If it were the shorter
        // one, the throw would start while the hand is still travelling.
        co_await engine::WaitSeconds{HAND_MOVE_WAIT_SECONDS};

        skeleton = hand.handSkeleton.Get();
        if (skeleton == nullptr) co_return;
        skeleton->PlayAnimationDuplicate(HAND_THROW, false);
        co_await engine::WaitSeconds{HAND_THROW_SECONDS};
    }
}

// Camera arrival does not lift the block: it stays until OnDisable, so content that focuses the
// camera must be disabled for touches to return.
void TutorialHelper::BlockTouches() {
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->SubscribeTouchBlocker(gameObject());
}

// ---- Camera ------------------------------------------------------------------------------------------

void TutorialHelper::FocusCamera(const std::string& id) {
    const MapManager* map = MapManager::Instance();
    engine::GameObject* target = nullptr;
    // Searching backwards from position 0 tests only the start of the id: "a_02" counts as an
    // animal, while "ba_02" does not.
    const bool isAnimal = id.rfind("a_", 0) == 0;
    const bool isBuilding = id.rfind("b_", 0) == 0;
    if (!isAnimal && !isBuilding) {
        engine::Log::Error("TutorialHelper is trying to focus on " + id + ", which is not quite right.");
        return;
    }
    if (map != nullptr) {
        if (isAnimal) {
            // Several animals can share an id; the first one in the map's list is taken.
            const std::vector<Animal*> animals = map->GetAllAnimalById(id);
            if (!animals.empty()) target = animals.front()->gameObject();
        } else if (id == "b_01") {
            // For this id the camera goes to an empty plot, not to whichever building
            // GetBuildingById would return. With no plot empty, the target stays null and is
            // reported below.
            if (Farm* plot = Farm::GetEmptyFarm(*map)) target = plot->gameObject();
        } else if (BuildingObject* building = map->GetBuildingById(id)) {
            target = building->gameObject();
        }
    }
    // The content relies on the object being on the map; without it the camera stays and taps stay open.
    if (target == nullptr) {
        engine::Log::Error("TutorialHelper: " + id + " is not on the map; the camera stays where it is");
        return;
    }
    FocusCamera(target);
}

void TutorialHelper::FocusCamera(Vector3Holder* holder) {
    CameraController* camera = CameraController::Instance();
    if (holder == nullptr || camera == nullptr) return;
    camera->MoveTo(holder->vector, cameraMoveDuration);
    BlockTouches();
}

void TutorialHelper::FocusCamera(engine::GameObject* target) {
    CameraController* camera = CameraController::Instance();
    // Checked before the block is taken: a focus that cannot happen must not leave touches
    // blocked.
    if (target == nullptr || camera == nullptr) return;
    // Only x and y of the focus offset are used; no depth is added.
    camera->MoveTo(target, {cameraFocusOffset.x, cameraFocusOffset.y, 0}, cameraMoveDuration);
    BlockTouches();
}

void TutorialHelper::ZoomCamera(float size) {
    // Shares its duration with the focus moves but takes no touch block, so the player can still
    // touch during a zoom alone.
    if (CameraController* camera = CameraController::Instance()) camera->Zoom(size, cameraMoveDuration);
}

void TutorialHelper::SetCameraPos(Vector3Holder* holder) {
    if (holder == nullptr) return;
    const engine::WeakRef<Vector3Holder> point(holder);
    // The camera and the holder are looked up when the call runs, not when it is scheduled, and if
    // either has gone the camera is left alone. Unlike FocusCamera this is a jump: no duration and
    // no touch block.
    ManagerExtension::DelayInvoke(
        this,
        [point] {
            CameraController* camera = CameraController::Instance();
            const Vector3Holder* live = point.Get();
            if (camera != nullptr && live != nullptr) camera->transform().SetPosition(live->vector);
        },
        0);
}

// ---- Interface and dialog ----------------------------------------------------------------------------

void TutorialHelper::SetUIActive(bool active) {
    if (UIHolder* holder = UIHolder::Instance()) holder->SetUIActive(active);
}

void TutorialHelper::ClickOutside() {
    if (Notify* toast = Notify::Instance()) toast->Show(GameUtils::GetTranslateText(CLICK_OUTSIDE_KEY));
}

void TutorialHelper::SetDialogActive(bool active) {
    ShowDialogPopup(active);
}

void TutorialHelper::MoveCharacter(engine::GameObject* character) {
    Character* walker = character != nullptr ? character->GetComponent<Character>() : nullptr;
    if (walker == nullptr) {
        engine::Log::Error("TutorialHelper: MoveCharacter was given no character");
        return;
    }
    // The arrival may come after this step has gone: the dialog is reached on its own.
    walker->MoveTo(CHARACTER_TARGET_CELL, [] { ShowDialogPopup(true); });
}

// ---- The map -----------------------------------------------------------------------------------------

void TutorialHelper::ActivateMineral(Vector2IntHolder* holder) {
    Mineral* mineral = MineralAt(holder);
    if (mineral == nullptr) return;
    if (HarvestMineralUI* bubble = mineral->HarvestBubble()) bubble->Activate();
}

void TutorialHelper::ClickMineral(Vector2IntHolder* holder) {
    // The bubble is activated before the click. The mineral is then looked up again instead of
    // being kept across the activation.
    ActivateMineral(holder);
    if (Mineral* mineral = MineralAt(holder)) mineral->OnClick();
}

void TutorialHelper::ClickBuilding(const std::string& buildingId) {
    const MapManager* map = MapManager::Instance();
    if (map == nullptr) return;
    if (buildingId == "b_01") {
        // Opens the planting picker straight on an empty plot instead of clicking a building.
        // Nothing happens when no plot is empty or there is no picker.
        if (Farm* plot = Farm::GetEmptyFarm(*map))
            if (PlantingUI* picker = PlantingUI::Instance()) picker->Show(plot);
        return;
    }
    BuildingObject* building = map->GetBuildingById(buildingId);
    if (building == nullptr) return;
    if (buildingId == TOP_UP_BUILDING) {
        // Fills up to the count and no further, so repeated clicks do not pile items up: were the
        // count 5, holding 3 would add 2 and holding 5 or more would add none. It is done before
        // OnClick, so the building already finds the items.
        const int held = DataWrapperItem::GetItem(TOP_UP_ITEM);
        if (held < TOP_UP_COUNT) DataWrapperItem::AddItem(TOP_UP_ITEM, TOP_UP_COUNT - held);
    }
    building->OnClick();
}

void TutorialHelper::ClickUpgrade(int row) {
    // Rows count from 0, so the last valid one is UPGRADE_ROWS - 1; others are dropped without a
    // log line.
    if (row < 0 || row >= UPGRADE_ROWS) return;
    if (auto* rows = TappedPanel<IUpgradeRowTaps>("ClickUpgrade")) rows->TapUpgradeRow(row);
}

void TutorialHelper::ClickBuildHouse(const std::string& id) {
    if (auto* menu = TappedPanel<IBuildMenuTaps>("ClickBuildHouse")) menu->TapBuildingCard(id);
}

void TutorialHelper::ClickBuildAnimal(const std::string& id) {
    if (auto* menu = TappedPanel<IBuildMenuTaps>("ClickBuildAnimal")) menu->SpawnAnimalCard(id);
}

// The island left behind is written before the switch: the delayed saver writes only the island named by
// the current-map preference, so whatever changed here since its last write would be lost with the switch.
void TutorialHelper::GoToMap(int mapId) {
    auto* data = ManagerContainer::FindManager<DataController>();
    if (data != nullptr) data->CheckSaveData(true);
    platformcalls::PostData(false);
    // The cards of an existing map list are locked before the switch, so another tap on them
    // cannot start a second one while the scene loads.
    if (MapPopup* list = MapPopup::ExistingInstance())
        for (const auto& entry : list->elements)
            if (MapElement* card = entry.Get()) card->SetInteractable(false);
    // Must stay after CheckSaveData: set earlier, the preference would already name the new island
    // when the old one is due to be written.
    PlayerPrefController::SetCurrentMap(mapId);
    // The new island's data becomes current before its scene load is requested. For map 2 that
    // scene is "MAP_2".
    if (data != nullptr) DataWrapperInfo::SetCurrentMap(data->LoadMapData(mapId, false));
    if (SceneController* scenes = SceneController::Instance())
        scenes->LoadScene("MAP_" + std::to_string(mapId), true, true);
    else
        engine::Log::Error("TutorialHelper: no scene controller; MAP_" + std::to_string(mapId) +
                           " is not loaded");
}

// ---- Timers and collecting ---------------------------------------------------------------------------

void TutorialHelper::CompleteToolCraft(const std::string& toolId) {
    // The id is copied into the callback, because the caller's string may be gone when it runs.
    ManagerExtension::DelayInvoke(
        this,
        [toolId] {
            // Finishing an entry moves it in the island's list, so the list is read again after each one.
            const std::size_t entries = DataWrapperTool::GetAllToolStatesById(toolId).size();
            // The count taken at the start bounds the loop, so it ends even if an entry still
            // reports time left after being finished. With three entries of which one is ready,
            // two rounds finish one each and the third finds none running and stops.
            for (std::size_t i = 0; i < entries; ++i) {
                ToolState* running = nullptr;
                for (ToolState* entry : DataWrapperTool::GetAllToolStatesById(toolId))
                    if (DataWrapperTool::RemainingOf(*entry) > 0) {
                        running = entry;
                        break;
                    }
                if (running == nullptr) break;
                DataWrapperTool::ForceCompleteTool(running);
            }
            // Sent once after the whole batch, and also when nothing was running.
            Send(Message::Of<ZelMessageType::OnAlterCrafting>());
            SaveNow();
        },
        0);
}

void TutorialHelper::ReduceToolTimeRemain(const std::string& toolId) {
    ManagerExtension::DelayInvoke(
        this,
        [toolId] {
            // Entries get a new end time here and are not completed, so no crafting message goes
            // out; the change is only saved.
            for (ToolState* entry : DataWrapperTool::GetAllToolStatesById(toolId))
                DataWrapperTool::FinishIn(entry, REDUCED_TOOL_SECONDS);
            SaveNow();
        },
        0);
}

void TutorialHelper::CollectTool(const std::string& buildingId) {
    const std::vector<ToolState*> queue = DataWrapperTool::GetCraftingToolsByBuildingId(buildingId);
    if (queue.empty()) return;
    ToolState* first = queue.front();
    // Copied out before Collect, after which `first` is no longer read; the icon below still needs
    // the id.
    const std::string toolId = first->id;
    // The icon leaves from the building's first ready-tool bubble (from the building when it has none).
    engine::Vector2 from{};
    const MapManager* map = MapManager::Instance();
    BuildingObject* building = map != nullptr ? map->GetBuildingById(buildingId) : nullptr;
    // Without a camera or the building, `from` keeps its zero value and the collecting goes on:
    // the start point matters only to the icon.
    if (CameraController* camera = CameraController::Instance(); camera != nullptr && building != nullptr) {
        engine::Vector3 at = building->transform().position();
        if (const auto* production = dynamic_cast<const ProductionBuilding*>(building);
            production != nullptr && !production->listHarvest.empty())
            if (const HarvestTool* bubble = production->listHarvest.front().Get())
                at = bubble->transform().position();
        // The position is a world one, while the icon starts from overlay coordinates.
        from = camera->WorldToOverlay(at).XY();
    }
    // When the collect is refused, everything after it is skipped: no icon, no messages and no
    // save.
    if (!ToolCollect::Collect(first)) return;
    ItemProp::Spawn(toolId, 1, from, true);
    Send(Message::Of<ZelMessageType::OnCollectToolCraft>());
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
    SaveNow();
}

void TutorialHelper::ReduceEnergyTime(const std::string& buildingId) {
    const MapManager* map = MapManager::Instance();
    BuildingObject* building = map != nullptr ? map->GetBuildingById(buildingId) : nullptr;
    if (building == nullptr) return;
    // The two components are tried independently, so a building with both has both completed and
    // one with neither is left as it is.
    if (auto* trade = building->gameObject()->GetComponent<EnergyTradeBuilding>()) trade->ForceComplete();
    if (auto* energy = building->gameObject()->GetComponent<EnergyBuilding>()) energy->ForceComplete();
}

// ---- Buttons of the open panels ------------------------------------------------------------------------

void TutorialHelper::OnClickCompleteTool() {
    // Reached through a tap interface, so this code does not depend on the crafting panel's own
    // class.
    if (auto* crafting = TappedPanel<ICraftingSlotTaps>("OnClickCompleteTool"))
        crafting->TapCompleteFirstSlot();
}

void TutorialHelper::OnClickCompleteSalvage() {
    // Harvests the first slot through a call meant for the tutorial, where the crafting action
    // above taps a complete button.
    if (auto* salvage = TappedPanel<ISalvageSlotTaps>("OnClickCompleteSalvage"))
        salvage->HarvestFirstSlotOnTut();
}

void TutorialHelper::OnClickFreeEnergy() {
    // Uses the same menu interface as the building and animal cards, so the build menu must
    // already exist.
    if (auto* menu = TappedPanel<IBuildMenuTaps>("OnClickFreeEnergy")) menu->TapFreeEnergy();
}

void TutorialHelper::OnClickCooking(int index) {
    // The index is passed on unchanged; its meaning and range belong to the cooking panel.
    if (auto* cooking = TappedPanel<ICookingTaps>("OnClickCooking")) cooking->OnClickTutCook(index);
}

} // namespace game
