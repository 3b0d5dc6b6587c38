// The bubbles that hang over a crafting or salvage building: each is bound to one entry of the building's
// queue and shows its time left, or the tool once it is done. The building binds and refreshes them.
#pragma once

#include "data/records/saved/CountObject.h"
#include "data/records/saved/ToolState.h"
#include "data/records/sheets/ResourceData.h"
#include "data/records/sheets/ToolData.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class HarvestTool : public engine::Component {
public:
    static constexpr int MAX_TIME_REMAIN = 9999999;

    // Scene data.
    engine::WeakRef<engine::Image> iconActive;   // the tool on the running panel
    engine::WeakRef<engine::Image> iconComplete; // the tool on the done panel
    engine::WeakRef<engine::GameObject> panelActive;
    engine::WeakRef<engine::GameObject> panelComplete;
    engine::WeakRef<engine::Text> textTime;
    engine::AudioClipPtr harvestClip;
    // The bound entry's sheet row, or none.
    const ToolData* data = nullptr;

    // Binds the bubble to a queue entry (kept by reference, never copied) and loads the tool's picture.
    void Init(ToolState* toolState);
    // Unbinds and hides the bubble.
    void Hide();
    // Unbound: hidden. Bound: shown from the entry's start on, running or done, with the time left.
    void UpdateStatus();
    // Seconds until the entry is done, 0 .. MAX_TIME_REMAIN; 0 when unbound.
    int GetTimeRemain() const;
    // The moment the entry is done: its stamp plus the craft time; now when unbound.
    std::int64_t TimeComplete() const;
    // The bubble's tap: once the entry is done and there is room, collects it into the storage (a food onto
    // the dining table); the queue's messages follow one frame later, after this tap has finished.
    virtual void OnClickHarvest();
    // Places the bubble at (x, y) in its parent, in front of the building.
    void SetPos(engine::Vector2 position);

    ToolState* toolState() const { return toolState_; }

protected:
    // The picture shown once the entry is done.
    virtual std::string CompleteIconId(const std::string& toolId) const { return toolId; }
    // Forgets the entry after it left the queue.
    void Unbind() {
        toolState_ = nullptr;
        data = nullptr;
    }
    // The queue's messages, one frame after this tap.
    void AnnounceCollection();

private:
    ToolState* toolState_ = nullptr;
};

// The salvage building's bubbles: the same, except that the salvaged "t_69" shows "r_102" when done, and
// that the tap draws a reward set from the tool's table, which the salvage panel's reward box shows and
// grants.
class SalvageHarvestTool final : public HarvestTool {
public:
    void OnClickHarvest() override;
    static std::vector<CountObject> CalculateReward(const ResourceData& table);

protected:
    std::string CompleteIconId(const std::string& toolId) const override;
};

} // namespace game
