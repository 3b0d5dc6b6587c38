// A building card of the build menu: the building's name and picture, locked with its unlock level until
// the player reaches it, a red dot while it is new. A tap puts a new building into placement near the middle
// of the screen. The farm card is offered until the top level's farm limit and locked at the current level's;
// a confirmed farm plot offers the next one right beside it, until the level's limit is reached.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/sheets/BuildingData.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/WeakRef.h"
#include "ui/panels/buildmenu/BuildMenuCard.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class HouseElement : public BuildMenuCard, public IMessageHandle {
public:
    static constexpr const char* NEW_PREF = "buildingUI_";

    // Scene data.
    engine::WeakRef<engine::Text> nameText;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> lockObj;
    engine::WeakRef<engine::GameObject> bgUnlock;
    engine::WeakRef<engine::GameObject> newNoti;
    engine::WeakRef<engine::Text> required;

    // The building type the card places: the row's base building when it names one, else the row's id.
    std::string Id;
    bool IsLocked() const { return locked_; }

    void InitData(const BuildingData& row);
    // Refreshes the card from the island and the player's level.
    void Init();
    void OnClick();
    void SpawnBuilding();
    // A new farm plot, searched for from `preferSpawnPos` or else from the middle of the screen.
    static void SpawnFarm(std::optional<engine::Vector2Int> preferSpawnPos);
    // The next plot's cell beside a confirmed one: the first free footprint of +x, -x, -y, +y; none when
    // all four are taken.
    static std::optional<engine::Vector2Int> NextFarmCell(engine::Vector2Int origin, engine::Vector2Int size);
    void Handle(const Message& message) override;

    void OnDestroy() override;

private:
    void Listen(bool on);
    bool locked_ = false;
    bool listening_ = false;
};

} // namespace game
