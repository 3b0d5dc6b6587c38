// The tutorial actions that a step's content offers its buttons and event lists: moving the camera,
// driving the map (tap a mineral, open a building, build, collect, travel) and shortening timers so the
// scripted flow cannot stall. It also animates the step's pointing hands while it is shown, and blocks the
// map's touches from the moment it moves the camera until it hides. Each action takes its one argument as
// the scene builder binds it.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/UiEvent.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class UISkeletonAnimationController;
class Vector2IntHolder;
class Vector3Holder;

// One pointing hand: it presses at the first holder, then moves to the second and throws.
struct TutorialHand {
    engine::WeakRef<UISkeletonAnimationController> handSkeleton;      // with "press", "idle" and "throw"
    std::vector<engine::WeakRef<engine::GameObject>> positionHolders; // at least 2
};

class TutorialHelper : public engine::Component {
public:
    // The hand's loop, in seconds of game time.
    static constexpr double HAND_PRESS_SECONDS = 0.833;
    static constexpr double HAND_MOVE_SECONDS = 1.0;
    static constexpr double HAND_MOVE_WAIT_SECONDS = 1.5; // from the start of the move to the throw
    static constexpr double HAND_THROW_SECONDS = 0.333;
    static constexpr const char* HAND_PRESS = "press";
    static constexpr const char* HAND_IDLE = "idle";
    static constexpr const char* HAND_THROW = "throw";
    // Where MoveCharacter walks the character before the dialog comes back.
    static constexpr engine::Vector2Int CHARACTER_TARGET_CELL{-79, -40};
    static constexpr const char* CLICK_OUTSIDE_KEY = "Finish tutorial first";
    // Building "b_2" is opened with at least this many of "m_11".
    static constexpr const char* TOP_UP_BUILDING = "b_2";
    static constexpr const char* TOP_UP_ITEM = "m_11";
    static constexpr int TOP_UP_COUNT = 8;
    // ReduceToolTimeRemain leaves the tools this long to finish.
    static constexpr int REDUCED_TOOL_SECONDS = 30;
    static constexpr int UPGRADE_ROWS = 3;

    // Scene data.
    std::vector<TutorialHand> tutorialHands;
    engine::Vector2 cameraFocusOffset; // added to camera targets given as objects
    float cameraMoveDuration = 1;      // of camera moves and zooms
    engine::UiEvent<> onTutorialElementAppear;
    engine::UiEvent<> onTutorialElementDisappear;

    // Camera.
    // "a_..." the first such animal, "b_01" an empty farm plot, another "b_..." that building; any other id
    // is logged and nothing moves.
    void FocusCamera(const std::string& id);
    void FocusCamera(Vector3Holder* holder);
    void FocusCamera(engine::GameObject* target);
    void ZoomCamera(float size);
    // On the next frame, without animation.
    void SetCameraPos(Vector3Holder* holder);

    // Interface and dialog.
    void SetUIActive(bool active);
    void ClickOutside();
    void SetDialogActive(bool active);
    // Walks the character to CHARACTER_TARGET_CELL; the dialog comes back on arrival.
    void MoveCharacter(engine::GameObject* character);

    // The map.
    void ActivateMineral(Vector2IntHolder* holder);
    void ClickMineral(Vector2IntHolder* holder);
    void ClickBuilding(const std::string& buildingId);
    void ClickUpgrade(int row);
    void ClickBuildHouse(const std::string& id);
    void ClickBuildAnimal(const std::string& id);
    void GoToMap(int mapId);

    // Timers and collecting; the tool actions run on the next frame.
    void CompleteToolCraft(const std::string& toolId);
    void ReduceToolTimeRemain(const std::string& toolId);
    void CollectTool(const std::string& buildingId);
    void ReduceEnergyTime(const std::string& buildingId);

    // Buttons of the open panels.
    void OnClickCompleteTool();
    void OnClickCompleteSalvage();
    void OnClickFreeEnergy();
    void OnClickCooking(int index);

    void OnEnable() override;
    void OnDisable() override;

private:
    void BlockTouches();
    engine::Routine MoveHandRoutine(TutorialHand hand);
};

} // namespace game
