// A booted game with the daily-quest manager started last, over a small catalogue of the test's kinds and
// a sheet row for each, with the game clock started by the test.
#pragma once

#include "core/clock/TimeManager.h"
#include "data/AccessorFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/DailyQuestState.h"
#include "progression/daily/DailyQuestCatalogue.h"
#include "progression/daily/DailyQuestController.h"

#include <string>
#include <vector>

namespace testsupport {

// One kind per group 1 to 4 unlocked from level 5, a second of group 1 from level 8, group 5's kind that
// is offered until completed once, and a second of group 2 that has no sheet row.
constexpr const char* kDailyKinds = R"([
    {"id":"dq_01","kind":"DailyQuestSOPrefix","groupId":1,"messageType":"OnStartCrafting","unlockLevel":5,
     "requirementPrefixId":"p_","findSourceId":"b_01"},
    {"id":"dq_02","kind":"DailyQuestSOClassic","groupId":1,"messageType":"OnMiningResource","unlockLevel":8,
     "requirementId":"r_101"},
    {"id":"dq_03","kind":"DailyQuestSOClassic","groupId":2,"messageType":"OnReceiveItem","unlockLevel":5,
     "requirementId":"m_01","findSourceId":"m_01"},
    {"id":"dq_04","kind":"DailyQuestSOArrayID","groupId":3,"messageType":"OnStartCrafting","unlockLevel":5,
     "requirementIds":["t_01","t_02"]},
    {"id":"dq_05","kind":"DailyQuestSONoID","groupId":4,"messageType":"OnCompleteTutorial","unlockLevel":5},
    {"id":"dq_33","kind":"DailyQuestSONoID","groupId":5,"messageType":"OnPlaceDecoration","unlockLevel":5},
    {"id":"dq_09","kind":"DailyQuestSONoID","groupId":2,"messageType":"OnBuildHouse","unlockLevel":5}])";

constexpr const char* kDailyRows = R"([
    {"id":"dq_01","reward":{"id":"ss_003","count":"30"},"requirement":4},
    {"id":"dq_02","reward":{"id":"ss_003","count":"30"},"requirement":4},
    {"id":"dq_03","reward":{"id":"ss_001","count":"3"},"requirement":10},
    {"id":"dq_04","reward":{"id":"ss_003","count":"20"},"requirement":2},
    {"id":"dq_05","reward":{"id":"ss_000","count":"20"},"requirement":20},
    {"id":"dq_33","reward":{"id":"ss_001","count":"5"},"requirement":1}])";

class DailyQuestFixture : public AccessorFixture {
protected:
    DailyQuestFixture() {
        sheets["ConfigDailyQuests"] = kDailyRows;
        daily = std::make_shared<game::DailyQuestController>();
        daily->dailyQuestsSO = game::DailyQuestCatalogue::Parse(kDailyKinds).value();
        lastGroup = {daily};
        engine::Random::SetInstance(&random);
    }

    // The clock's server time arrives; the manager notices it within its polling period.
    void StartClock(std::int32_t now) {
        if (clock == nullptr) {
            auto* clockObject = engine::GameObject::Create("TimeManager");
            engine::GameObject::DontDestroyOnLoad(clockObject);
            clock = clockObject->AddComponent<game::TimeManager>();
            Frames(1);
        }
        clock->UpdateTime(now);
        engine.RunSeconds(0.25);
    }
    void LevelUpTo(int level) {
        game::DataWrapperInfo::SetLevel(level);
        bus->SendMessage(game::Message::Of<game::ZelMessageType::OnLevelUp>());
    }

    std::vector<game::DailyQuestElementState>& Active() { return Data().dailyQuestState.activeQuests; }
    std::vector<std::string> ActiveIds() {
        std::vector<std::string> ids;
        for (const auto& entry : Active())
            ids.push_back(entry.id);
        return ids;
    }
    game::DailyQuestSOBase& Kind(const std::string& id) { return *daily->GetDailyQuestSO(id); }

    std::shared_ptr<game::DailyQuestController> daily;
    game::TimeManager* clock = nullptr;
    ScriptedRandom random;
};

} // namespace testsupport
