// A loaded scene: its name and its root objects in scene order.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Holds a scene's name, handle, loaded flag and shared ownership of its root objects. Other code
// reads them through the public accessors, while Engine and GameObject, as friends, can change the
// fields directly.
class GameObject;

class Scene {
public:
    explicit Scene(std::string name, int handle)
        : name_(std::move(name))
        , handle_(handle) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // These raw pointers carry no ownership.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

} // namespace engine
