// Touch routing for the interface: per-finger press, move, drag and release, hover enter and exit,
// selection and typing for input fields.
#include "engine/ui/events/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/widgets/InputField.h"

#include <algorithm>
#include <set>

namespace engine {

// Turns each frame's touches into interface events. Process runs once per frame, from the input
// hook or from an earlier IsTouchTaken call; it updates the canvases, then hit-tests every tracked
// finger and passes it through Press, or through Move, Drag and finally Release. Each finger's
// state lives in `pointers_` from its press until the pass after its release, so later queries in
// the frame of the release still find it. Selection is kept apart from the fingers, and typed text
// goes to the selected input field.
EventSystem& EventSystem::Current() {
    return Engine::Current().Service<EventSystem>();
}

namespace {
constexpr double kMultiClickSeconds = 0.3;

using T = EventTriggerType;

// Climbs from `a` to the first object that `b` is a child of. None, for a null argument or
// separate trees, makes ExitAndEnter climb all the way to the roots.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (GameObject* p = a; p; p = p->parent()) {
        if (b->IsChildOf(p)) return p;
    }
    return nullptr;
}
} // namespace

// Both callbacks capture `this`, so the destructor has to take them back.
EventSystem::EventSystem() {
    // Input first, so that its delivery hook runs before this one in the same phase.
    Engine::Current().Service<InputService>().SetTouchClaim(
        [this](int fingerId) { return IsTouchTaken(fingerId); });
    CanvasUpdateService::Current();
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    // The engine may already be gone at this point, and then there is nothing to unhook from.
    if (!Engine::HasCurrent()) return;
    Engine::Current().RemoveHook(hook_);
    if (auto* input = Engine::Current().FindService<InputService>()) input->SetTouchClaim(nullptr);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    CanvasUpdateService::Current().Raycast(eventData.position, nullptr, results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    PointerEventData data;
    data.position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

bool EventSystem::IsScreenPointOverInterface(Vector2 screenPosition) const {
    return !RaycastAll(screenPosition).empty();
}

int EventSystem::ResolveFinger(int fingerId) const {
    return fingerId < 0 ? Input::primaryFingerId() : fingerId;
}

// Tests where the finger is now, unlike IsTouchTaken, which remembers where it was pressed. A
// negative id means the primary finger, or the mouse position when no finger is down; an id
// without a current touch gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) {
        const int primary = Input::primaryFingerId();
        if (primary < 0) return IsScreenPointOverInterface(Input::mousePosition().XY());
        pointerId = primary;
    }
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == pointerId) return IsScreenPointOverInterface(t.position);
    }
    return false;
}

// Processing first lets code that runs before the hook see this frame's presses; the hook's own
// call then returns at once.
bool EventSystem::IsTouchTaken(int fingerId) {
    Process();
    const int id = ResolveFinger(fingerId);
    const auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.taken;
}

// Goes through the input service, to which the constructor gave the claim callback, and looks the
// service up with FindService, answering false when there is none.
bool EventSystem::TouchTakenByInterface(int fingerId) {
    if (!Engine::HasCurrent()) return false;
    const auto* input = Engine::Current().FindService<InputService>();
    return input != nullptr && input->TouchTakenByInterface(fingerId);
}

// The result points into `pointers_`, and the entry is erased in the pass after its release, so
// don't keep it across frames.
const PointerEventData* EventSystem::GetPointer(int fingerId) const {
    const auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Process() {
    const int64_t frame = Engine::Current().frameCount();
    if (processedFrame_ == frame) return;
    // Marked before any event goes out, so a handler that calls IsTouchTaken returns here instead
    // of starting a second pass.
    processedFrame_ = frame;
    // Hit tests see this frame's layout, including objects built since the last pass.
    CanvasUpdateService::Current().Update();
    // Entries released in the last pass have served their queries and go before new touches are
    // matched by id.
    std::erase_if(pointers_, [](const auto& entry) { return entry.second.released; });

    std::set<int> seen;
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        seen.insert(touch.fingerId);
        auto it = pointers_.find(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // The same id went down again without an end being seen, so the old press finishes as
            // cancelled, with no click.
            if (it != pointers_.end()) Release(it->second, true);
            Pointer fresh;
            fresh.data.pointerId = touch.fingerId;
            it = pointers_.insert_or_assign(touch.fingerId, std::move(fresh)).first;
        } else if (it == pointers_.end() || it->second.released) {
            continue; // went down before this system existed, or already finished
        }
        Pointer& p = it->second;
        p.data.position = touch.position;
        p.data.delta = touch.phase == TouchPhase::Began ? Vector2{} : touch.deltaPosition;
        std::vector<RaycastResult> hits;
        RaycastAll(p.data, hits);
        p.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

        if (touch.phase == TouchPhase::Began) {
            Press(p);
        } else {
            // The order lets a lifting finger update its hover and drag at its final position
            // before Release decides on click and drop.
            Move(p);
            Drag(p);
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                Release(p, touch.phase == TouchPhase::Canceled);
            }
        }
    }
    // A finger that vanished without a release (input cleared) ends as cancelled.
    for (auto& [id, p] : pointers_) {
        if (!p.released && !seen.contains(id)) Release(p, true);
    }
    // Comes after the touches, so a press in this frame that drops the selection also keeps the
    // old field from being submitted.
    if (Input::GetKeyDown(KeyCode::Return)) SendSubmit();
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Decided once, at the press: a touch that began beside the interface stays untaken even if it
    // later slides over a button.
    p.taken = over != nullptr;

    // Done before the pointer-down event, so a selection made by a handler there is not cleared
    // again.
    DeselectIfSelectionChanged(over);
    if (d.pointerEnter.Get() != over) ExitAndEnter(d, over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, T::PointerDown, [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over, T::PointerClick);
    // An object that only handles clicks still counts as pressed; otherwise Release would have
    // nothing to compare with its click handler.
    if (pressed == nullptr) pressed = click;

    const double now = Engine::Current().unscaledTime();
    if (pressed != nullptr && pressed == p.lastPress.Get() && now - d.clickTime < kMultiClickSeconds) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    p.lastPress = pressed;

    d.pointerPress = pressed;
    d.pointerClick = click;
    d.rawPointerPress = over;
    // The drag target is fixed here for the whole touch; with none, Drag returns early each time.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over, T::Drag);
    d.pointerDrag = drag;
    if (drag) {
        // Sent before any movement. The handler gets `d` itself, so it can turn useDragThreshold
        // off before Drag reads it.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, T::InitializePotentialDrag,
            [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::Move(Pointer& p) {
    // Touches move their hover with them: leaving a button with the finger still down sends its exit.
    GameObject* over = p.data.pointerCurrentRaycast.gameObject.Get();
    if (p.data.pointerEnter.Get() != over) ExitAndEnter(p.data, over);
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!d.IsPointerMoving() || drag == nullptr) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to save a root: with a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and starts the drag.
        const bool start =
            !d.useDragThreshold || (d.pressPosition - d.position).SqrMagnitude() >= threshold * threshold;
        if (!start) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, T::BeginDrag,
                                                  [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // When the pressed object is also the drag target it keeps its press, and can still be clicked
    // on release.
    if (GameObject* press = d.pointerPress.Get(); press != drag) {
        // The drag took the touch over from the pressed object: it is released without a click.
        if (press) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, T::PointerUp,
                                                      [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
        }
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again because the handlers above were given `d` and may have changed the target.
    if (d.pointerDrag.Get()) {
        ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), T::Drag,
                                             [&d](IDragHandler& h) { h.OnDrag(d); });
    }
}

// Sends pointer up, click, drop, end of drag and exits, in that order. Handlers see the press and
// drag fields until the step that clears them.
void EventSystem::Release(Pointer& p, bool canceled) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    GameObject* press = d.pointerPress.Get();
    if (press) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, T::PointerUp,
                                                  [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    // A cancelled touch (the system took it away) is not a tap and drops nothing.
    if (!canceled) {
        GameObject* clickHandler =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(over, T::PointerClick);
        // The pointer-up handler may have changed or destroyed the pressed object, so it is
        // fetched again before the click.
        press = d.pointerPress.Get();
        // The click needs the finger to lift over the same handler it pressed; sliding off to
        // another object gives none.
        if (press != nullptr && press == clickHandler && d.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(
                press, T::PointerClick, [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
        // Goes to what lies under the finger, while pointerDrag still names the dragged object.
        if (d.pointerDrag.Get() && d.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, T::Drop,
                                                          [&d](IDropHandler& h) { h.OnDrop(d); });
        }
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // Sent for cancelled touches too, so a drag that has begun also gets its end.
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, T::EndDrag,
                                                [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A lifted finger hovers nothing.
    ExitAndEnter(d, nullptr);
    p.released = true;
}

// Moves the hover and tells only the objects whose state changes. Going from one button to another
// in the same panel, the panel is the common root: the first button gets an exit, the second an
// enter, the panel neither.
void EventSystem::ExitAndEnter(PointerEventData& d, GameObject* newEnter) {
    auto sendExit = [&d](GameObject* go) {
        ExecuteEvents::Execute<IPointerExitHandler>(go, T::PointerExit,
                                                    [&d](IPointerExitHandler& h) { h.OnPointerExit(d); });
    };
    if (newEnter == nullptr || d.pointerEnter.Get() == nullptr) {
        // Works on a copy, with the list already cleared, because exit handlers receive `d`. This
        // branch also covers a hovered object that was destroyed: its surviving ancestors still
        // get their exits.
        const auto hovered = d.hovered;
        d.hovered.clear();
        for (const auto& h : hovered) {
            if (GameObject* go = h.Get()) sendExit(go);
        }
        if (newEnter == nullptr) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    GameObject* old = d.pointerEnter.Get();
    if (old == newEnter) return;
    GameObject* common = CommonRoot(old, newEnter);
    for (GameObject* go = old; go && go != common; go = go->parent()) {
        sendExit(go);
        std::erase_if(d.hovered,
                      [go](const WeakRef<GameObject>& h) { return h.Get() == go || h.Get() == nullptr; });
    }
    // Set before the enter events, so their handlers already see the new object.
    d.pointerEnter = newEnter;
    for (GameObject* go = newEnter; go && go != common; go = go->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(go, T::PointerEnter,
                                                     [&d](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
        d.hovered.emplace_back(go);
    }
}

// Only clears, and does not select the new object. Pressing an empty spot finds no handler, so it
// drops the selection; pressing the selected object again keeps it.
void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over, T::Select);
    if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) return;
    // Stored before the events, so a handler that asks for the selection gets the new one, and
    // selecting the same object again ends at the check above.
    selected_ = go;
    if (old)
        ExecuteEvents::Execute<IDeselectHandler>(old, T::Deselect,
                                                 [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else; `go` is then no longer the selection and must
    // not be told it is.
    if (go && selected_.Get() == go) {
        ExecuteEvents::Execute<ISelectHandler>(go, T::Select, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

// Text is dropped unless the selected object has an input field that is focused; being selected
// alone is not enough.
void EventSystem::SendText(std::string_view utf8) {
    if (GameObject* go = selected_.Get()) {
        if (auto* field = go->GetComponent<InputField>(); field && field->isFocused())
            field->AppendText(utf8);
    }
}

void EventSystem::SendBackspace() {
    if (GameObject* go = selected_.Get()) {
        if (auto* field = go->GetComponent<InputField>(); field && field->isFocused()) field->Backspace();
    }
}

void EventSystem::SendSubmit() {
    if (GameObject* go = selected_.Get()) {
        if (auto* field = go->GetComponent<InputField>(); field && field->isFocused()) field->Submit();
    }
}

} // namespace engine
