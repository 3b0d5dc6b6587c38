// The build state and its announcement, and the parent nodes of the map objects under the build grid.
#include "MapGridFixture.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "objects/moveable/MoveableObject.h"
#include "world/grid/BuildingManager.h"

#include <memory>
#include <vector>

using game::BuildingManager;
using game::BuildState;

namespace {

class Crate : public game::MoveableObject {
public:
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
    void UpdatePosition() override {}
    void CreateGridObject() override {}
};

// Records the scene objects that OnEnterMovingState carries.
class MoveListener : public game::IMessageHandle {
public:
    // The payload is read by its message type, so the listener must be subscribed to
    // OnEnterMovingState alone.
    void Handle(const game::Message& message) override {
        seen.push_back(message.Payload<game::ZelMessageType::OnEnterMovingState>().object);
    }
    std::vector<engine::GameObject*> seen;
};

class BuildingManagerTest : public worldtest::MapGridFixture {
protected:
    // The container scene comes first and gets three frames, so that the bus is in place before
    // the manager is created on the map.
    BuildingManagerTest() {
        bus = std::make_shared<game::MessageManager>();
        engine.RegisterScene("Splash", [b = bus] {
            engine::GameObject::Create("ManagerContainer")
                ->AddComponent<game::ManagerContainer>()
                ->managerGroups = {{{b}}};
        });
        engine.LoadScene("Splash");
        Frames(3);
        LoadMap(Rect(0, 0, 4, 4));
        manager = engine::GameObject::Create("BuildingManager")->AddComponent<BuildingManager>();
        Frames(1);
        bus->AddSubscriber(game::ZelMessageType::OnEnterMovingState, &listener);
    }
    // The bus is shared with the container and holds the listener by address, so the listener must
    // be taken off before the fixture's members are destroyed.
    ~BuildingManagerTest() override {
        bus->RemoveSubscriber(game::ZelMessageType::OnEnterMovingState, &listener);
    }

    std::shared_ptr<game::MessageManager> bus;
    BuildingManager* manager = nullptr;
    MoveListener listener;
};

TEST_F(BuildingManagerTest, StatesFollowTheOperationsAndAnnounceTheObject) {
    EXPECT_EQ(BuildingManager::Instance(), manager);
    EXPECT_EQ(manager->State, BuildState::Idle);
    EXPECT_FALSE(manager->IsMovingState());
    auto* crate = engine::GameObject::Create("crate")->AddComponent<Crate>();

    manager->OnEnterBuildingState(crate);
    EXPECT_EQ(manager->State, BuildState::Building);
    EXPECT_EQ(manager->CurrentObject(), crate);
    EXPECT_TRUE(manager->IsMovingState());
    manager->StopMoving();
    EXPECT_EQ(manager->State, BuildState::Idle);
    EXPECT_EQ(manager->CurrentObject(), nullptr);

    manager->OnEnterMovingState(crate);
    EXPECT_EQ(manager->State, BuildState::Moving);
    EXPECT_TRUE(manager->IsMovingState());
    // Entering the building state sends the same message as entering the moving state, hence two
    // entries for one crate; StopMoving in between adds none.
    EXPECT_EQ(listener.seen, (std::vector<engine::GameObject*>{crate->gameObject(), crate->gameObject()}));

    // The object destroyed while it is moved reads as none; the state waits for StopMoving.
    engine::Object::Destroy(crate->gameObject());
    Frames(1);
    EXPECT_EQ(manager->CurrentObject(), nullptr);
    EXPECT_EQ(manager->State, BuildState::Moving);
}

TEST_F(BuildingManagerTest, AParentNodeIsMadeOnceUnderTheBuildGrid) {
    // This is the object that carries the GridBuildSystem component, not the one with the Grid.
    engine::GameObject* gridNode = build->gameObject();
    const std::size_t before = gridNode->childCount();
    engine::GameObject* buildings = BuildingManager::GetGridObjectParent<game::BuildingObject>();
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(buildings->name(), "BuildingObject");
    EXPECT_EQ(buildings->parent(), gridNode);
    EXPECT_EQ(buildings->transform().localPosition, (engine::Vector3{}));
    EXPECT_EQ(BuildingManager::GetGridObjectParent<game::BuildingObject>(), buildings);
    EXPECT_EQ(BuildingManager::GetGridObjectParent<game::Animal>()->name(), "Animal");
    // Two new children, "BuildingObject" and "Animal"; the repeated request for the first type
    // added none.
    EXPECT_EQ(gridNode->childCount(), before + 2);

    // Only a direct child of exactly that name counts.
    auto* nested = engine::GameObject::Create("Holder", gridNode);
    // Two decoys: a "Farm" one level too deep and a direct child that differs in case. A search
    // that accepted either would fail the parent or the name check below.
    engine::GameObject::Create("Farm", nested);
    engine::GameObject::Create("farm", gridNode);
    engine::GameObject* farms = BuildingManager::GetGridObjectParent<game::Farm>();
    EXPECT_EQ(farms->parent(), gridNode);
    EXPECT_EQ(farms->name(), "Farm");
    EXPECT_EQ(BuildingManager::GetDirectChild(gridNode, "Farm"), farms);
    // A plain lookup returns null for a missing name and, unlike GetGridObjectParent, creates
    // nothing.
    EXPECT_EQ(BuildingManager::GetDirectChild(gridNode, "Loot"), nullptr);
    EXPECT_EQ(BuildingManager::GetDirectChild(nullptr, "Farm"), nullptr);
}

} // namespace
