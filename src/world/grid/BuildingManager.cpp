// The build state and the parent nodes of the map objects.
#include "world/grid/BuildingManager.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "engine/scene/GameObject.h"
#include "world/grid/GridBuildSystem.h"
#include "world/grid/GridObject.h"

#include <string>

namespace game {

// State and currentObject_ are reset as a pair, so a registering instance starts idle with no
// object, whatever it held before.
void BuildingManager::OnRegistration() {
    State = BuildState::Idle;
    currentObject_.Reset();
}

GridObject* BuildingManager::CurrentObject() const {
    return currentObject_.Get();
}

void BuildingManager::OnEnterBuildingState(GridObject* object) {
    Enter(BuildState::Building, object);
}

void BuildingManager::OnEnterMovingState(GridObject* object) {
    Enter(BuildState::Moving, object);
}

// Both fields are written before the message goes out, so a receiver that asks for State or
// CurrentObject() gets the new values. A null object still changes the state, and the message then
// carries a null scene object.
void BuildingManager::Enter(BuildState state, GridObject* object) {
    currentObject_.Reset(object);
    State = state;
    engine::GameObject* sceneObject = object != nullptr ? object->gameObject() : nullptr;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnEnterMovingState>({sceneObject}));
}

// Unlike Enter, this sends no message.
void BuildingManager::StopMoving() {
    currentObject_.Reset();
    State = BuildState::Idle;
}

engine::GameObject* BuildingManager::GetGridObjectParent(std::string_view name) {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (grid == nullptr) return nullptr;
    engine::GameObject* gridNode = grid->gameObject();
    // The lookup comes before the creation, so repeated calls with one name share a single node.
    if (engine::GameObject* existing = GetDirectChild(gridNode, name)) return existing;
    auto* node = engine::GameObject::Create(std::string(name), gridNode);
    node->transform().localPosition = {};
    return node;
}

engine::GameObject* BuildingManager::GetDirectChild(engine::GameObject* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    // A child marked for destruction is passed over, so GetGridObjectParent makes a fresh node
    // instead of hanging new objects under one about to go.
    for (const auto& child : parent->children())
        if (!child->IsMarkedForDestroy() && child->name() == name) return child.get();
    return nullptr;
}

} // namespace game
