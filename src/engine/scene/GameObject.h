// A named node of a scene: active flags, a transform, children and components.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object under `parent`, or at the root of the scene being built (else the active
    // scene). Outside a scene build its components wake as they are added.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    explicit GameObject(std::string name);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    // Keeps the local values unless `worldPositionStays`. A none parent moves the object to its scene's
    // roots.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const;
    // A direct child by name (the first one, inactive ones included).
    GameObject* FindChild(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const GameObject* ancestor) const;
    GameObject* root();

    Scene* scene() const;

    // The tag marks roles ("MainCamera"); the layer (0..31, see LayerMask) selects what cameras draw
    // and what queries see.
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer >= 0 && layer < 32 ? layer : 0; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        static_cast<Component*>(raw)->passes_ = PassesOf<T>();
        Attach(std::move(component));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsMarkedForDestroy()) continue;
            if (auto* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->IsMarkedForDestroy()) continue;
            if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
        }
        return found;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parent_) {
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Moves this object's root to the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Notes a change of this object for the running engine's caches (SceneChange kinds); the kernel's
    // own operations and the transform's writes call it.
    void NoteChange(uint8_t kinds);

    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (c->IsMarkedForDestroy()) continue;
            if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
        }
        for (const auto& child : children_)
            child->CollectInChildren<T>(found, includeInactive);
    }

private:
    friend class Engine;
    friend class Scene;
    friend class SceneChanges;
    // The per-frame passes a component of class T takes part in: those whose call T declares itself or
    // through a class between it and Component. One that only inherits Component's empty call is left out
    // of that pass, where it would do nothing; where the name cannot be read from here (overloads, a
    // call declared private), T counts as declaring it.
    template <class T> static constexpr uint8_t PassesOf() {
        uint8_t passes = 0;
        if constexpr (requires { &T::Update; }) {
            if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
                passes |= Component::kUpdatePass;
        } else {
            passes |= Component::kUpdatePass;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
                passes |= Component::kLateUpdatePass;
        } else {
            passes |= Component::kLateUpdatePass;
        }
        return passes;
    }
    void Attach(std::shared_ptr<Component> component);
    void UpdateActiveInHierarchy();

    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // Its place in the engine's change notes (-1: not noted) and the kinds noted so far.
    int32_t changeSlot_ = -1;
    uint8_t changeKinds_ = 0;
};

} // namespace engine
