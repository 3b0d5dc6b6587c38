// The HUD button of one island's side-quest pass: its countdown, its red dot, the pass panel it creates
// and opens, the trackers of the island being played, and the settlement once the time has run out. One
// icon per island with a pass, placed on the HUD; it hides itself when there is no pass or the pass is
// completed.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/sheets/SideQuestMapData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class SideQuestListener;
class SideQuestPanel;
class SideQuestRewardPanel;
struct SideQuestState;

class SideQuestIcon : public engine::Component, public IMessageHandle {
public:
    // Content addresses of the pass panel and of the reward summary.
    static constexpr const char* PANEL_ADDRESS = "SideQuestPanel";
    static constexpr const char* SUMMARY_ADDRESS = "SideQuestRewardPanel";
    // The countdown below two days is red.
    static constexpr int URGENT_DAYS = 2;
    static constexpr const char* COUNTDOWN_ENDED = "0d00h";

    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> noti;
    engine::WeakRef<engine::Text> textCountDown;
    int mapId = 0;
    std::string dialogId;

    // Run time.
    engine::WeakRef<SideQuestPanel> panel;
    engine::WeakRef<SideQuestRewardPanel> rewardPanel;
    std::optional<SideQuestMapData> data;

    // The countdown text for r seconds left (r > 0).
    static std::string CountdownText(int64_t remaining);

    // The island's saved pass; none when there is none.
    SideQuestState* State() const;

    void OnClick();
    void Handle(const Message& message) override;
    void CheckNotiActive();
    void CheckIconActive();
    // The settlement at expiry: tasks claimed, milestones passed, then every reached reward not claimed
    // granted and shown in the summary.
    void CompleteAllQuest();
    void RewardAll();

    const std::vector<std::shared_ptr<SideQuestListener>>& Listeners() const { return listeners_; }

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine StartRoutine();
    engine::Routine CountDown();
    engine::Routine SettleWhenAlone();
    void Subscribe(ZelMessageType type);
    void Unsubscribe(ZelMessageType type);
    void Hide();
    void CreatePanel();
    bool IsCurrentIsland() const;

    std::vector<ZelMessageType> subscribed_;
    std::vector<std::shared_ptr<SideQuestListener>> listeners_;
};

} // namespace game
