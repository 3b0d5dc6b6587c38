// Base of scene objects: ids and deferred destruction.
#include "engine/scene/Object.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneChanges.h"

namespace engine {

namespace {
int nextInstanceId = 0;
}

Object::Object(std::string name)
    : name_(std::move(name))
    , instanceId_(++nextInstanceId) {}

void Object::Destroy(Object* object) {
    if (object == nullptr || object->markedForDestroy_ || object->destroyed_) return;
    object->markedForDestroy_ = true;
    // Lists that leave out what is marked (the interface's draw order) hear of it now, not at the flush.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->NoteChange(SceneChange::kStructure);
    } else if (auto* component = dynamic_cast<Component*>(object); component && component->gameObject()) {
        component->gameObject()->NoteChange(SceneChange::kStructure);
    }
    if (Engine::HasCurrent()) Engine::Current().MarkForDestroy(object);
}

} // namespace engine
