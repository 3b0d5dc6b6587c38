// Island 1 with room for the mineral variants' tests: an empty block of cells to lay minerals out in, the
// minerals made from their templates as the map makes them, design rows changed for one test only, and
// the harvests heard on the bus.
#pragma once

#include "IslandFixture.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/sheets/GemToEnergy.h"
#include "data/records/sheets/ResourceData.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "objects/minerals/Mineral.h"
#include "ui/framework/Notify.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

using namespace game;

class MiningListener : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type != ZelMessageType::OnMiningResource) return;
        ids.push_back(message.Payload<ZelMessageType::OnMiningResource>().id);
    }
    int Count(const std::string& id) const {
        int n = 0;
        for (const std::string& seen : ids)
            n += seen == id ? 1 : 0;
        return n;
    }
    std::vector<std::string> ids;
};

// A row of a design table changed for one test; the shipped row is put back when the test ends.
template <class Row> class RowOverride {
public:
    explicit RowOverride(const Row* row)
        : row_(const_cast<Row*>(row)) {
        if (row_ != nullptr) saved_ = *row_;
    }
    ~RowOverride() {
        if (row_ != nullptr) *row_ = saved_;
    }
    RowOverride(const RowOverride&) = delete;
    RowOverride& operator=(const RowOverride&) = delete;
    Row* operator->() const { return row_; }
    explicit operator bool() const { return row_ != nullptr; }

private:
    Row* row_;
    Row saved_{};
};

class MineralVariantsFixture : public IslandFixture {
protected:
    MineralVariantsFixture() { engine::Random::Instance().Seed(11); }
    ~MineralVariantsFixture() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnMiningResource, &harvests);
    }

    void Ready(const std::function<void(MapState&)>& beforeIsland = {}) {
        RunToIsland(beforeIsland);
        engine.RunSeconds(3);
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnMiningResource,
                                                                       &harvests);
    }

    // The origin of the first block of `size` free cells in the start zone, looked for row by row away from
    // the workers' corner.
    static engine::Vector2Int FreeBlock(engine::Vector2Int size) {
        const IsometricPathFinding* paths = IsometricPathFinding::Instance();
        for (int y = 1; y + size.y < 19; ++y)
            for (int x = 1; x + size.x < 19; ++x)
                if (paths->IsPositionEmpty({x, y}, size)) return {x, y};
        ADD_FAILURE() << "no free block of " << size.x << " x " << size.y << " in the start zone";
        return {0, 0};
    }

    // A mineral of the template `id` made on `cell` as the map makes its stages: it restores there.
    static Mineral* Place(const std::string& id, engine::Vector2Int cell) {
        GridBuildSystem* grid = GridBuildSystem::Instance();
        engine::GameObject* made =
            Mineral::CreateStageAt(id, grid->templateTileMap.Get(), grid->CellToWorld(cell));
        return made != nullptr ? made->GetComponent<Mineral>() : nullptr;
    }

    static RowOverride<ResourceData> Row(const std::string& id) {
        return RowOverride<ResourceData>(ConfigWrapperResource::GetResourceData(id));
    }
    static RowOverride<GemToEnergy> Pack(const std::string& id) {
        return RowOverride<GemToEnergy>(ConfigWrapperEnergyPack::GetEnergyPackById(id));
    }

    static bool Standing(const Mineral* mineral) {
        return mineral != nullptr && mineral->gameObject()->activeInHierarchy() &&
               MapManager::Instance()->GetMineral(mineral->CurrentCellPos()) == mineral;
    }
    static std::string NoticeText() {
        Notify* notice = Notify::ExistingInstance();
        return notice != nullptr && notice->conten ? std::string(notice->conten->text) : std::string();
    }

    MiningListener harvests;
};

} // namespace testsupport
