// Base of scene objects: ids and deferred destruction.
#include "engine/scene/Object.h"

#include "engine/scene/Engine.h"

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
    if (Engine::HasCurrent()) Engine::Current().MarkForDestroy(object);
}

} // namespace engine
