// The HUD's ranking-event icons, one per running event, in spawn order; a scene service of the island's
// interface.
#pragma once

#include "core/container/SceneService.h"
#include "core/pool/ObjectPool.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "liveops/events/LeaderboardScreens.h"

#include <string>
#include <vector>

namespace game {

class LeaderboardIcon;

// While it lives it is the ranking manager's way to its icons.
class LeaderBoardIconController : public SceneService<LeaderBoardIconController>, public ILeaderboardIcons {
public:
    // Template data.
    ObjectTemplate iconTemplate;
    engine::WeakRef<engine::GameObject> spawnPos; // the parent of new icons

    void SpawnIcon(const std::string& triggerPoint) override;
    // The first icon of the trigger point; none when none shows it.
    LeaderboardIcon* GetIconByTriggerPoint(const std::string& triggerPoint) const;
    // Hides every icon of the trigger point.
    void CompleteEvent(const std::string& triggerPoint) override;
    // The icon's dot is refreshed and the points fly to it from the screen point.
    bool ShowPoints(const std::string& triggerPoint, int points, engine::Vector3 screenPoint) override;

    // One frame after it starts, an icon for every running event of the ranking manager, in its order.
    void Start() override;
    void OnDestroy() override;

    const std::vector<engine::WeakRef<LeaderboardIcon>>& icons() const { return icons_; }

protected:
    void OnRegistration() override;

private:
    engine::Routine SpawnRunningEvents();

    std::vector<engine::WeakRef<LeaderboardIcon>> icons_;
};

} // namespace game
