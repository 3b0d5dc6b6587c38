// The input facades: Input reads the frame's state, InputSimulator queues events for the next frame.
#include "engine/input/Input.h"

#include "engine/base/Log.h"
#include "engine/input/InputService.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Engine.h"

#include <string>

namespace engine {

namespace {
// Forwards static calls to the current engine's InputService, which holds all the state. Reads of
// touches, pointer and keys go straight to it, while simulated input is enqueued there as events.
// The service is looked up on each call and not cached, so these functions follow whichever engine
// is current.
InputService& Service() {
    return Engine::Current().Service<InputService>();
}

void Queue(InputService::EventKind kind, Vector2 position, int fingerId) {
    // Negative ids are refused because -1 means "no primary finger" to readers. The event is
    // logged and dropped.
    if (fingerId < 0) {
        Log::Error("input: finger ids start at 0, got " + std::to_string(fingerId));
        return;
    }
    // Return merely fills the key field, as pointer events concern no key.
    Service().Enqueue({kind, fingerId, position, KeyCode::Return});
}
} // namespace

int Input::touchCount() {
    return static_cast<int>(Service().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& all = Service().touches();
    if (index < 0 || index >= static_cast<int>(all.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                   std::to_string(all.size()) + " touches)");
        // The default Touch is what makes the result recognisable as no touch, so its initial
        // values matter here.
        return {};
    }
    return all[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Gives access to the service's own list, whereas GetTouch returns a copy of one entry.
    return Service().touches();
}

bool Input::GetMouseButtonDown(int button) {
    // Any button but 0 answers false without asking the service.
    return button == 0 && Service().primaryWentDown();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Service().primaryHeld();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Service().primaryWentUp();
}
Vector3 Input::mousePosition() {
    return Vector3(Service().pointerPosition());
}
bool Input::hasPrimaryPointer() {
    // Works because finger ids start at 0, which Queue enforces for simulated touches.
    return Service().primaryFingerId() >= 0;
}
int Input::primaryFingerId() {
    return Service().primaryFingerId();
}
bool Input::pointerPresent() {
    return Service().pointerPresent();
}

bool Input::GetKey(KeyCode key) {
    return Service().KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Service().KeyWentDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Service().KeyWentUp(key);
}

void InputSimulator::TouchDown(Vector2 position, int fingerId) {
    Queue(InputService::EventKind::Down, position, fingerId);
}
void InputSimulator::TouchMove(Vector2 position, int fingerId) {
    Queue(InputService::EventKind::Move, position, fingerId);
}
void InputSimulator::TouchUp(Vector2 position, int fingerId) {
    Queue(InputService::EventKind::Up, position, fingerId);
}
void InputSimulator::TouchCancel(int fingerId) {
    Queue(InputService::EventKind::Cancel, {}, fingerId);
}
void InputSimulator::Tap(Vector2 position, int fingerId) {
    // Down must be queued before up. A negative id logs two errors and queues nothing.
    TouchDown(position, fingerId);
    TouchUp(position, fingerId);
}
void InputSimulator::MovePointer(Vector2 position) {
    // Hovering belongs to no finger, and 0 is passed just to satisfy the id check.
    Queue(InputService::EventKind::Hover, position, 0);
}
void InputSimulator::PointerLeave() {
    Queue(InputService::EventKind::Leave, {}, 0);
}
void InputSimulator::KeyDown(KeyCode key) {
    // Goes to the service directly, as a key has no finger id to check. The 0 and the empty
    // position are fillers.
    Service().Enqueue({InputService::EventKind::KeyDown, 0, {}, key});
}
void InputSimulator::KeyUp(KeyCode key) {
    Service().Enqueue({InputService::EventKind::KeyUp, 0, {}, key});
}
bool InputSimulator::HasPending() {
    return Service().HasPending();
}
void InputSimulator::ClearPending() {
    Service().ClearPending();
}

} // namespace engine
