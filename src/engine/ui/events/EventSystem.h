// Routes touches to the interface: press, release, click, drag, enter and exit on the front-most target.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/RaycastResult.h"

#include <map>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Graphic;
class GraphicRaycaster;

// One per engine. Each frame, right after input delivery, every touch is ray cast against the graphics
// of the canvases that carry a GraphicRaycaster and its events go to the handlers found from the
// front-most hit upwards (see ExecuteEvents). A press that moves pixelDragThreshold pixels or more becomes a
// drag of the drag handler found at the press (a scroll view behind a button), and then no click follows.
//
// The 2D world asks IsTouchTaken before it gives a touch to its shapes: a touch that went down on the
// interface belongs to it from the press to the release.
class EventSystem final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::Interface;

    EventSystem();
    ~EventSystem() override;

    static EventSystem& Current();

    int pixelDragThreshold = 10;

    // Every raycast target under the position, front first (canvas draw order: camera canvases behind
    // overlay ones, then sort order, then hierarchy order), respecting canvas groups and masks.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    bool IsScreenPointOverInterface(Vector2 screenPosition) const;

    // Whether the pointer is over an interface raycast target now. -1 is the primary pointer (where it
    // is, or was last seen); another id is that finger, false when it is not on the screen.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Whether the touch went down on the interface: true from its press frame through its release frame.
    // Safe to call from any point of the frame after input delivery: it routes the frame's touches first
    // when that has not happened yet. -1 is the primary pointer.
    bool IsTouchTaken(int fingerId = -1);
    // For the 2D world's pointer events: IsTouchTaken of the running engine's event system, false when
    // there is none (no canvas has ever taken touches). Does not create one.
    static bool TouchTakenByInterface(int fingerId = -1);
    // The event data of a finger on the screen (or released this frame); none otherwise.
    const PointerEventData* GetPointer(int fingerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the previous object and selects `go` (none: nothing selected).
    void SetSelectedGameObject(GameObject* go);
    // Typing for the selected input field (the window forwards the keyboard here).
    void SendText(std::string_view utf8);
    void SendBackspace();
    void SendSubmit();

    // Routes this frame's touches once; later calls in the same frame do nothing.
    void Process();

private:
    struct Pointer {
        PointerEventData data;
        WeakRef<GameObject> lastPress;
        bool taken = false;
        bool released = false;
    };

    void Press(Pointer& p);
    void Move(Pointer& p);
    void Drag(Pointer& p);
    void Release(Pointer& p, bool canceled);
    void ExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over);
    int ResolveFinger(int fingerId) const;

    std::map<int, Pointer> pointers_;
    WeakRef<GameObject> selected_;
    int64_t processedFrame_ = -1;
    HookId hook_ = 0;
};

} // namespace engine
