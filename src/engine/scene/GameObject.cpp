// Scene objects: hierarchy, activation and component attachment.
#include "engine/scene/GameObject.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneChanges.h"
#include "engine/scene/WorldPose.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps the scene graph: a parent owns its children through shared pointers, a scene owns its
// roots, and the raw parent_ and scene_ pointers lead back up. Only roots are given a scene, so
// finding an object's scene means climbing to the top first. Each object caches whether it and its
// ancestors are active, and a change of flag or parent refreshes that cache from the top down.
// Changes are also noted with the current engine, which hears of an activation flip once the tree
// is consistent again.
constexpr std::size_t kFirstRoom = 4;
} // namespace

GameObject::GameObject(std::string name)
    : Object(std::move(name))
    , transform_(this) {}

GameObject::~GameObject() {
    // Only an object that holds a slot in the change notes has to be withdrawn from them, and
    // objects may die when no engine is current.
    if (changeSlot_ >= 0 && Engine::HasCurrent()) Engine::Current().sceneChanges().Forget(*this);
}

void GameObject::NoteChange(uint8_t kinds) {
    if (Engine::HasCurrent()) Engine::Current().sceneChanges().Note(*this, kinds);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(std::move(name));
    GameObject* raw = object.get();
    if (parent != nullptr) {
        raw->parent_ = parent;
        // Most objects have a few children: room for them at once instead of growing one by one.
        if (parent->children_.capacity() == 0) parent->children_.reserve(kFirstRoom);
        parent->children_.push_back(std::move(object));
        // Under an inactive parent the new child starts with activeSelf_ true but
        // activeInHierarchy_ false.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        Scene* scene = Engine::Current().SceneForNewObject();
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(object));
    }
    raw->NoteChange(SceneChange::kStructure);
    return raw;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->SetName(name());
    raw->sequence_ = Engine::Current().NextSequence();
    // Most objects carry a few components: room for them at once instead of growing one by one.
    if (components_.capacity() == 0) components_.reserve(kFirstRoom);
    components_.push_back(std::move(component));
    NoteChange(SceneChange::kStructure);
    // The engine is told last, when the component already has its owner, name and sequence number
    // and sits in the list.
    Engine::Current().OnComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool before = activeInHierarchy_;
    // The whole subtree is refreshed before the engine is told. Under an inactive parent the
    // cached flag stays false whichever way activeSelf_ goes, so the change is noted but no
    // activation call follows.
    UpdateActiveInHierarchy();
    NoteChange(SceneChange::kStructure);
    if (before == activeInHierarchy_ || !Engine::HasCurrent()) return;
    if (activeInHierarchy_) {
        Engine::Current().OnActivated(this);
    } else {
        Engine::Current().OnDeactivated(this);
    }
}

void GameObject::UpdateActiveInHierarchy() {
    // Reads the parent's cached flag rather than climbing, so a parent must be updated before its
    // children; the recursion keeps that order.
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    for (auto& child : children_)
        child->UpdateActiveInHierarchy();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent != nullptr || scene_ != nullptr)) return;
    // Climbs from the new parent: meeting this object on the way would close a cycle, and later
    // walks up parent_ would never end. Passing the object itself is caught on the first step.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: '" + name() + "' cannot become a child of its own descendant");
            return;
        }
    }
    // Position and scene both depend on the present chain of parents, so they are read before
    // parent_ changes.
    const Vector3 world = transform_.position();
    Scene* oldScene = scene();
    std::shared_ptr<GameObject> self;
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    if (it == siblings.end()) return;
    // Holds the object while it is in neither list; erasing its entry without this could destroy
    // it in the middle of the move.
    self = std::move(*it);
    siblings.erase(it);
    // The branch it leaves changed shape as much as the one it joins.
    if (parent_ != nullptr) parent_->NoteChange(SceneChange::kStructure);

    const bool before = activeInHierarchy_;
    detail::PosesChanged();
    parent_ = newParent;
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_ = oldScene;
        oldScene->roots_.push_back(std::move(self));
    }
    // Has to follow the change of parent_, so that the position is set under the new parent.
    // Position alone is restored; rotation and scale are not.
    if (worldPositionStays) transform_.SetPosition(world);
    NoteChange(SceneChange::kStructure | SceneChange::kMoved | SceneChange::kScaled);
    UpdateActiveInHierarchy();
    if (before != activeInHierarchy_ && Engine::HasCurrent()) {
        if (activeInHierarchy_) {
            Engine::Current().OnActivated(this);
        } else {
            Engine::Current().OnDeactivated(this);
        }
    }
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children_) {
        if (!child->IsMarkedForDestroy() && child->name() == childName) return child.get();
    }
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const int current = GetSiblingIndex();
    if (current < 0) return;
    auto self = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    // The range is taken after the removal, so the index means the final place. With A B C D,
    // moving A to 2 leaves B C D and gives B C A D; an index of 9 is clamped to 3, the end.
    const auto target = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(target), std::move(self));
    NoteChange(SceneChange::kStructure);
}

void GameObject::SetAsLastSibling() {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    // The count still includes this object, so it is one past the last valid place and the clamp
    // brings it to the end.
    SetSiblingIndex(static_cast<int>(siblings.size()));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_)
        r = r->parent_;
    return r;
}

Scene* GameObject::scene() const {
    const GameObject* r = this;
    while (r->parent_)
        r = r->parent_;
    return r->scene_;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    // Survival is decided for whole trees: passing a child moves its root and everything below it.
    // Descendants need no update, as they find their scene through the root.
    GameObject* r = object->root();
    Scene* survivors = Engine::Current().survivorScene();
    if (r->scene_ == survivors) return;
    auto& roots = r->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [r](const auto& s) { return s.get() == r; });
    if (it == roots.end()) return;
    auto self = std::move(*it);
    roots.erase(it);
    r->scene_ = survivors;
    survivors->roots_.push_back(std::move(self));
    r->NoteChange(SceneChange::kStructure);
}

// Returns a snapshot, so a caller may reparent or reorder roots while going through it. Roots
// already marked for destruction are left out.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& root : roots_) {
        if (!root->IsMarkedForDestroy()) out.push_back(root.get());
    }
    return out;
}

} // namespace engine
