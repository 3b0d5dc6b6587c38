// Input delivery: injected events become one consistent state per frame.
#include "engine/input/InputService.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

#include <algorithm>
#include <string>

namespace engine {

// The hook captures this, so the destructor has to remove it before the object goes away.
InputService::InputService() {
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { Deliver(); });
}

// The engine may already be gone when the service dies. Then there is no hook list left to edit,
// and asking for the current engine would be wrong.
InputService::~InputService() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

const Touch* InputService::FindTouch(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// The pointer refers to an element of touches_, so it holds only until a finger is added or
// erased.
Touch* InputService::FindTouchMutable(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void InputService::Deliver() {
    // Fingers that ended last frame are gone; the rest stand still until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // A released primary finger keeps its id through the frame of its release and loses it here,
    // one frame later. A second finger still down is not promoted; the next new press becomes
    // primary.
    if (primaryId_ >= 0 && FindTouch(primaryId_) == nullptr) primaryId_ = -1;
    primaryDown_ = primaryUp_ = primaryCanceled_ = false;
    keysDown_.clear();
    keysUp_.clear();

    // A finger or key whose frame is closed (pressed or released) keeps its later events queued, in order.
    std::set<int> closedFingers;
    std::set<KeyCode> closedKeys;
    std::deque<InputEvent> waiting;
    // With Down, Move and Up queued for one finger, the first frame applies Down and keeps the
    // other two. The next frame applies Move and Up together and reports the finger as Ended at
    // its release position.
    while (!pending_.empty()) {
        InputEvent event = pending_.front();
        pending_.pop_front();
        if (!Apply(event, closedFingers, closedKeys)) waiting.push_back(event);
    }
    pending_ = std::move(waiting);

    // This is looked up after the events because one of them may have made a finger primary.
    // Without a primary finger, pointer_ keeps its last position.
    const Touch* primary = primaryId_ >= 0 ? FindTouch(primaryId_) : nullptr;
    primaryHeld_ =
        primary != nullptr && primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Canceled;
    if (primary != nullptr) pointer_ = primary->position;
}

bool InputService::Apply(const InputEvent& event, std::set<int>& closedFingers,
                         std::set<KeyCode>& closedKeys) {
    switch (event.kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
        // This must come before the repeat check. With Down, Up, Down queued, the last Down would
        // otherwise be dropped as a repeat while the Up still waits, and the key would end up
        // released.
        if (closedKeys.contains(event.key)) return false;
        const bool down = event.kind == EventKind::KeyDown;
        // A repeat changes nothing and does not close the key, so a real change later in the queue
        // still fits in this frame.
        if (down == keysHeld_.contains(event.key)) return true; // repeat of the current state
        closedKeys.insert(event.key);
        if (down) {
            keysHeld_.insert(event.key);
            keysDown_.insert(event.key);
        } else {
            keysHeld_.erase(event.key);
            keysUp_.insert(event.key);
        }
        return true;
    }
    case EventKind::Hover:
        hovering_ = true;
        if (primaryId_ < 0) pointer_ = event.position;
        return true;
    case EventKind::Leave:
        hovering_ = false;
        return true;
    default:
        break;
    }

    const int id = event.fingerId;
    if (closedFingers.contains(id)) return false;
    Touch* touch = FindTouchMutable(id);
    switch (event.kind) {
    case EventKind::Down:
        if (touch != nullptr) {
            // The window lost a release (focus change): keep the finger and treat the press as a move.
            Log::Warning("input: finger " + std::to_string(id) + " pressed while already down");
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            if (touch->phase == TouchPhase::Stationary && touch->deltaPosition != Vector2{})
                touch->phase = TouchPhase::Moved;
            return true;
        }
        touches_.push_back({id, TouchPhase::Began, event.position, {}});
        closedFingers.insert(id);
        if (primaryId_ < 0) {
            primaryId_ = id;
            primaryDown_ = true;
        }
        return true;
    case EventKind::Move:
        if (touch == nullptr) return true; // a finger that is not down: nothing to move
        // Adding up the steps gives the whole frame's movement: moves from 10 to 14 and then to 20
        // give 4 + 6 = 10.
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        if (touch->deltaPosition != Vector2{}) touch->phase = TouchPhase::Moved;
        return true;
    case EventKind::Up:
    case EventKind::Cancel:
        if (touch == nullptr) {
            Log::Warning("input: finger " + std::to_string(id) + " released while not down");
            return true;
        }
        if (event.kind == EventKind::Up) {
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            touch->phase = TouchPhase::Ended;
        } else {
            touch->phase = TouchPhase::Canceled;
        }
        // Closing the finger makes a new press of the same id wait until the ended touch has been
        // erased. Applied now, it would find the old touch and count as a move.
        closedFingers.insert(id);
        if (id == primaryId_) {
            primaryUp_ = true;
            primaryCanceled_ = event.kind == EventKind::Cancel;
        }
        return true;
    default:
        return true;
    }
}

} // namespace engine
