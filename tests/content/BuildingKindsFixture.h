// Island 1 with buildings of any kind placed by the test: design rows added to the shipped building sheet,
// the kind's template registered under a test id, the building restored at a level on a free cell, and the
// messages and notices it produces.
#pragma once

#include "IslandFixture.h"
#include "content/templates/BuildingKindTemplates.h"
#include "content/templates/MapTemplates.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/Vector2IntSerializable.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/services/CloudRemoteConfig.h"
#include "objects/buildings/BuildingObject.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/Notify.h"
#include "ui/panels/UpgradeHouseUI.h"
#include "world/grid/GridBuildSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Every message of the types it listens to, in order.
class BusRecorder : public IMessageHandle {
public:
    void Handle(const Message& message) override { received.push_back(message); }
    std::vector<std::string> IdsOf(ZelMessageType type) const {
        std::vector<std::string> ids;
        for (const Message& m : received)
            if (m.type == type) ids.push_back(IdOf(m));
        return ids;
    }
    std::vector<Message> received;

private:
    static std::string IdOf(const Message& m) {
        switch (m.type) {
        case ZelMessageType::OnMiningResource:
            return m.Payload<ZelMessageType::OnMiningResource>().id;
        case ZelMessageType::OnBuildHouse:
            return m.Payload<ZelMessageType::OnBuildHouse>().id;
        case ZelMessageType::OnStartCrafting:
            return m.Payload<ZelMessageType::OnStartCrafting>().id;
        default:
            throw std::invalid_argument(std::string("no id in a message ") + ZelMessageTypeName(m.type));
        }
    }
};

class BuildingKindsFixture : public IslandFixture {
protected:
    ~BuildingKindsFixture() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            for (ZelMessageType type : listened_)
                bus->RemoveSubscriber(type, &messages);
        // The kinds are the program's: a shipped id given another kind here gets its own back, so that a
        // later test in the same run sees the shipped catalogue.
        for (auto it = kindsBefore_.rbegin(); it != kindsBefore_.rend(); ++it)
            SetBuildingKind(it->first, it->second);
    }

    // Boots to island 1 and waits for its curtain to open.
    void Start() {
        RunToIsland();
        engine.RunSeconds(5);
    }

    // The shipped building sheet with `rows` (a JSON list's members) added, read again.
    void AddBuildingRows(const std::string& rows) {
        std::string sheet = engine::Resources::LoadText("Config/ConfigBuildings").value_or("[]");
        sheet.erase(sheet.find_last_of(']'));
        sheet += "," + rows + "]";
        auto& remote = engine::CloudRemoteConfig::Current();
        remote.SetServerValue("ConfigBuildings", sheet);
        remote.FetchAsync(0, {});
        remote.ActivateAsync({});
        Frames(2);
        if (auto* firebase = FirebaseServiceController::Instance()) {
            firebase->isTestMode = false;
            firebase->hasCompleteInitFirebase = true;
        }
        ConfigWrapperBuilding::Instance()->LoadConfig();
    }

    // A building of `kind` under `id`, saved at `level` on `cell` and restored there as map loading does.
    template <class Kind = BuildingObject>
    Kind* Place(const std::string& id, BuildingKind kind, int level, engine::Vector2Int cell = {2, 2}) {
        kindsBefore_.emplace_back(id, BuildingKindOf(id));
        RegisterBuildingTemplate(id, kind, {2, 2});
        EXPECT_TRUE(GridBuildSystem::Instance()->CanTakeArea({cell, {2, 2}})) << "a free place for " << id;
        DataWrapperBuilding::CreateBuilding(id, Vector2IntSerializable(cell));
        DataWrapperBuilding::GetBuildingState(id)->level = level;
        engine::GameObject* object = engine.Instantiate(id, MapManager::Instance()->buildingParent.Get());
        auto* building = object != nullptr ? object->GetComponent<Kind>() : nullptr;
        EXPECT_NE(building, nullptr) << id << " is not of the asked kind";
        if (building == nullptr) return nullptr;
        building->Init(cell);
        MapManager::Instance()->SubscribeBuilding(building);
        return building;
    }

    void Listen(std::initializer_list<ZelMessageType> types) {
        auto* bus = ManagerContainer::FindManager<MessageManager>();
        for (ZelMessageType type : types) {
            bus->AddSubscriber(type, &messages);
            listened_.push_back(type);
        }
    }

    static BuildingState& State(const std::string& id) { return *DataWrapperBuilding::GetBuildingState(id); }
    static int Achievement(AchievementType type, const std::string& id) {
        return DataWrapperQuest::GetAchievement(type, id)->count;
    }
    static bool Playing(const BuildingObject& building, const char* animation) {
        const AnimatorSkeletonController* skin = building.CurrentSkeleton();
        return skin != nullptr && skin->IsPlayingAnimation(animation);
    }
    static bool Shown(const engine::WeakRef<engine::GameObject>& node) {
        return node.Get() != nullptr && node.Get()->activeSelf();
    }
    static std::string Notice() {
        Notify* toast = Notify::ExistingInstance();
        return toast != nullptr && toast->conten ? std::string(toast->conten->text) : std::string();
    }
    static bool UpgradePanelOpen() {
        const UpgradeHouseUI* panel = UpgradeHouseUI::ExistingInstance();
        return panel != nullptr && panel->gameObject()->activeSelf();
    }
    // Moves the game clock on without stepping the engine.
    static void AdvanceClock(int32_t seconds) { TimeManager::alterTime += seconds; }

    BusRecorder messages;

private:
    std::vector<ZelMessageType> listened_;
    std::vector<std::pair<std::string, BuildingKind>> kindsBefore_;
};

} // namespace testsupport
