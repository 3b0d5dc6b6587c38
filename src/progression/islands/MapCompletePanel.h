// The popup of a completed island (made on first read, see ui/framework/BasePopup.h): the island's completion
// rewards and the time it took; the claim grants them and starts the island's closing dialog.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "progression/quests/IMapCompletePanel.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class MapCompletePanel : public BasePopup<MapCompletePanel>, public IMapCompletePanel {
public:
    static constexpr int64_t SECONDS_PER_HOUR = 3600;
    static constexpr int64_t SECONDS_PER_DAY = 86400;
    static constexpr const char* FINISH_EVENT_PREFIX = "finish_map_";
    static constexpr const char* LEVEL_PARAMETER = "level_name";

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the window
    std::vector<engine::WeakRef<engine::GameObject>> rewardGroups;
    std::vector<engine::WeakRef<engine::Image>> iconsReward;
    std::vector<engine::WeakRef<engine::Text>> textsQuantity;
    engine::WeakRef<engine::Text> textTimeComplete;

    std::vector<CountObject> rewards;
    std::string dialogId;

    // "{0}h" with at least 1 below a day, else "{0}d {1}h" (whole days, then the hours left over).
    static std::string DurationText(int64_t elapsedSeconds);

    // Opens with the current island's rewards, its duration and the window's scale-up.
    void Show() override;
    // Grants the rewards once and saves; the window closes and the closing dialog follows. Taps after the
    // first, while the window closes, do nothing.
    void OnClickClaim();
    // Whether the rewards of this opening have been granted.
    bool IsClaimed() const { return claimed_; }

    // Takes the island-complete slot for as long as the panel lives.
    void Initialize() override;
    void OnDestroy() override;

private:
    void ShowReward(std::size_t index, const CountObject& reward);

    int32_t mapId_ = 0;
    bool claimed_ = false;
};

} // namespace game
