// One of the crafting panel's three queue slots, bound to an entry of the building's queue: waiting (it can
// be cancelled), running (time left and the price of finishing now) or done (ready to collect).
#pragma once

#include "data/records/saved/ToolState.h"
#include "data/records/sheets/ToolData.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>
#include <optional>

namespace game {

class SlotCrafting : public engine::Component {
public:
    static constexpr const char* SKIP_SOURCE = "reduce_time_craft";
    static constexpr const char* FINISH_TIME_SOURCE = "craft";

    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textTime;
    engine::WeakRef<engine::GameObject> readyIcon;
    engine::WeakRef<engine::Text> textReady;
    engine::WeakRef<engine::Text> textPriceComplete;
    engine::WeakRef<engine::GameObject> btnComplete;
    engine::WeakRef<engine::GameObject> btnCancel;
    engine::AudioClipPtr harvestClip;
    engine::AudioClipPtr finishGemClip;
    engine::WeakRef<engine::GameObject> iconGem;
    // The bound entry's sheet row, or none.
    const ToolData* data = nullptr;

    void Awake() override;
    // Binds the slot to a queue entry. The slot keeps what identifies it (item and stamp) and finds it in
    // the island's list at each use: the queue's sort moves the entries, so an address would not last.
    virtual void Init(ToolState* entry);
    // Unbinds the slot, hides everything and stops its countdown.
    void Hide();
    // Collects the done entry when there is room; false when nothing was collected.
    virtual bool Harvest();
    // Before the entry starts: removes it with its materials given back.
    void OnClickCancel();
    // Finishes the running entry now: free in its last 30 s, otherwise for gems.
    void OnClickComplete();
    void ForceComplete();

    // While the ready icon shows.
    bool IsComplete() const;
    // The entry's stamp plus its craft time; now when unbound.
    std::int64_t TimeComplete() const;
    ToolState* toolState() const;

protected:
    // Unbinds the slot after its entry left the queue, stopping the countdown.
    void Release();

private:
    engine::Routine CountDown();
    // One step of the countdown's display for the entry as it stands now.
    void Refresh(std::int64_t now);

    std::optional<ToolState> bound_;
    engine::RoutineHandle countDown_;
};

} // namespace game
