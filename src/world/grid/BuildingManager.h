// The island's build state: whether a placed object is being moved or a new one placed, and which; and
// the parent nodes under the build grid that map objects created at load go under. Scene service: one
// live instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/WeakRef.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class Animal;
class BuildingObject;
class Decoration;
class Farm;
class Loot;
class GridObject;
class Mineral;

enum class BuildState { Idle = 0, Building = 1, Moving = 2 };

// The node name under the build grid for each kind of map object.
template <class T> struct GridObjectParentName;
template <> struct GridObjectParentName<BuildingObject> {
    static constexpr std::string_view value = "BuildingObject";
};
template <> struct GridObjectParentName<Animal> { static constexpr std::string_view value = "Animal"; };
template <> struct GridObjectParentName<Farm> { static constexpr std::string_view value = "Farm"; };
template <> struct GridObjectParentName<Loot> { static constexpr std::string_view value = "Loot"; };
template <> struct GridObjectParentName<Decoration> {
    static constexpr std::string_view value = "Decoration";
};
template <> struct GridObjectParentName<Mineral> { static constexpr std::string_view value = "Mineral"; };

class BuildingManager : public SceneService<BuildingManager> {
public:
    BuildState State = BuildState::Idle;

    // The placed object being placed or moved; none while idle. Kept by its grid face: the moveable kinds
    // stand above the world.
    GridObject* CurrentObject() const;

    // A new object is being placed / an existing one moved: both announce OnEnterMovingState with the
    // object's scene object.
    void OnEnterBuildingState(GridObject* object);
    void OnEnterMovingState(GridObject* object);
    void StopMoving();
    bool IsMovingState() const { return State != BuildState::Idle; }

    // The direct child of the build grid's node named after the kind, made (once) when missing; none
    // without a build grid.
    template <class T> static engine::GameObject* GetGridObjectParent() {
        return GetGridObjectParent(GridObjectParentName<T>::value);
    }
    static engine::GameObject* GetGridObjectParent(std::string_view name);
    // The first direct child named exactly `name`; none when there is none.
    static engine::GameObject* GetDirectChild(engine::GameObject* parent, std::string_view name);

protected:
    void OnRegistration() override;

private:
    void Enter(BuildState state, GridObject* object);

    engine::WeakRef<GridObject> currentObject_;
};

} // namespace game
