// Base of everything that lives in a scene: a name, an id, and deferred destruction.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }

    // True once the end-of-frame flush has destroyed the object: from then on it counts as absent.
    bool IsDestroyed() const { return destroyed_; }
    // True from the Destroy call until the flush; the object still works until then.
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    // Marks the object; it is destroyed at the end of the current frame.
    static void Destroy(Object* object);

protected:
    explicit Object(std::string name);

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int instanceId_;
    bool markedForDestroy_ = false;
    bool destroyed_ = false;
};

// Null-safe "is this object alive": false for none, and for destroyed objects.
inline bool IsAlive(const Object* object) {
    return object != nullptr && !object->IsDestroyed();
}

} // namespace engine
