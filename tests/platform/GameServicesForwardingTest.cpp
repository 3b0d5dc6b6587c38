// The game-services bridge's analytics: what the game adds (level, segment) and where each value lands,
// and the currency flows of GameUtils with their per-island cloud events.
#include "gameservices/ClientFixture.h"

#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "engine/services/CloudAnalytics.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace game;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Calls the bridge, GameUtils and the facade, then reads back the events they leave in the
// client's queues. The constructor sets player level 12 and island 4, which is where the expected
// "12" and the "map_4" event suffixes come from. Sent empties the queues as it reads them, so a
// loop calls it once before an action to discard leftovers and once after it to collect the
// result. Cloud events are kept apart in CloudAnalytics and need their own clearing.
class ForwardingTest : public vorntest::ClientFixture {
protected:
    ForwardingTest() {
        // The tester flag and the cloud events are shared between tests, and the last test here
        // leaves the flag set, so both are reset first.
        FirebaseServiceController::isTester = false;
        engine::CloudAnalytics::Current().Clear();
        client = MakeClient();
        bridge = engine::GameObject::Create("Services")->AddComponent<VornController>();
        // This level returns as currentLevel, as rechargePoint and as a task's subGroup, without
        // the caller passing it.
        data.level = 12;
        info.Initialize(data);
        auto island = std::make_shared<MapState>(MapState::CreateNew(4));
        DataWrapperInfo::SetCurrentMap(island);
        Frames(1);
    }
    // The current island is static state, so it's dropped here to keep it from reaching the next
    // test.
    ~ForwardingTest() override { DataWrapperInfo::SetCurrentMap(nullptr); }

    // Every queued game-services event (both queues), each as its name and the parameters after the stamps.
    std::vector<std::pair<std::string, Pairs>> Sent() {
        std::vector<std::pair<std::string, Pairs>> out;
        auto add = [&out](const std::vector<Vorn::EventItem>& items) {
            for (const auto& item : items) {
                Pairs body;
                // The first two parameters are the stamps, which the tests don't compare, so index
                // 0 of a body is the third parameter of the event. An event with two or fewer
                // gives an empty body.
                for (std::size_t i = 2; i < item.parameters->size(); ++i)
                    body.emplace_back((*item.parameters)[i].name, (*item.parameters)[i].value);
                out.emplace_back(item.eventName, body);
            }
        };
        // The result lists the whole of the first queue before the second, so order follows the
        // calls only among events of the same queue.
        add(client->Queues().requestQueue.PopAll());
        add(client->Queues().requestQueueSendNowBackgroundThread.PopAll());
        return out;
    }

    Vorn::VornCore* client = nullptr;
    VornController* bridge = nullptr;
    // Declared before the accessor that is initialised from it, so it's destroyed after it.
    GameData data;
    DataWrapperInfo info;
};

TEST_F(ForwardingTest, BridgeOperationsSendTheGamesValues) {
    struct Case {
        const char* what;
        std::function<void(VornController&)> call;
        const char* eventName;
        Pairs body;
    };
    // Each row gives one call and the complete body it must send. For example, LogResourceEarn(12,
    // "gem", "shop", 30, "Ingame") sends flowType 1, puts "shop" in sourceDetail and "Ingame" in
    // group, and leaves source empty; a spend sends flowType 2. Rewarded videos have adType 2 and
    // interstitials adType 1, and both take userType from the last argument.
    const std::vector<Case> cases = {
        {"level start for the player level",
         [](VornController& b) { b.TrackLevel(); },
         "level_log",
         {{"currentLevel", "12"},
          {"levelStatus", "start"},
          {"duration", "0"},
          {"group", ""},
          {"subGroup", ""},
          {"userType", "0"}}},
        {"earned resource: the sub-source goes in group",
         [](VornController& b) { b.LogResourceEarn(12, "gem", "shop", 30, "Ingame"); },
         "resource_log",
         {{"targetLevel", "12"},
          {"flowType", "1"},
          {"currency", "gem"},
          {"source", ""},
          {"sourceDetail", "shop"},
          {"amount", "30"},
          {"group", "Ingame"},
          {"subGroup", ""},
          {"userType", "0"}}},
        {"spent resource",
         [](VornController& b) { b.LogResourceSpend(3, "coin", "build", 7); },
         "resource_log",
         {{"targetLevel", "3"},
          {"flowType", "2"},
          {"currency", "coin"},
          {"source", ""},
          {"sourceDetail", "build"},
          {"amount", "7"},
          {"group", ""},
          {"subGroup", ""},
          {"userType", "0"}}},
        {"rewarded video viewed",
         [](VornController& b) { b.AdsLogReward(12, "energy", "", "2"); },
         "ads_log",
         {{"targetLevel", "12"},
          {"adType", "2"},
          {"adWhere", "energy"},
          {"group", ""},
          {"subGroup", ""},
          {"userType", "2"},
          {"actionType", "3"}}},
        {"interstitial viewed",
         [](VornController& b) { b.AdsLogInterstitial(12, "building", "", "1"); },
         "ads_log",
         {{"targetLevel", "12"},
          {"adType", "1"},
          {"adWhere", "building"},
          {"group", ""},
          {"subGroup", ""},
          {"userType", "1"},
          {"actionType", "3"}}},
        {"ad viewed",
         [](VornController& b) { b.LogAdViewed("chest"); },
         "ad_viewed",
         {{"adsName", "chest"}, {"userType", "0"}, {"rechargePoint", "12"}}},
        {"purchase progress",
         [](VornController& b) { b.LogIAPProgress("o-1", "gem_pack_1", 8); },
         "iap_progress",
         {{"orderId", "o-1"}, {"productName", "gem_pack_1"}, {"status", "8"}}},
        {"island currency",
         [](VornController& b) { b.LogEarnEnergy(4, "quest", 50); },
         "earn_energy",
         {{"pName", "map_4"}, {"pValue", "quest"}, {"amount", "50"}}},
        {"coins",
         [](VornController& b) { b.LogSpendCoin("shop", 9); },
         "spend_coin",
         {{"pName", "source"}, {"pValue", "shop"}, {"amount", "9"}}},
        {"custom event ignores its name",
         [](VornController& b) { b.LogCustomEvent("anything", "debug", 1); },
         "test_event",
         {{"pName", "source"}, {"pValue", "debug"}, {"amount", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sent();
        c.call(*bridge);
        auto sent = Sent();
        // Exactly one event must be queued across both queues, and this stops the test before the
        // first is read from an empty list.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, c.eventName);
        // The whole list is compared, so an extra, missing or reordered parameter fails as well as
        // a wrong value.
        EXPECT_EQ(sent[0].second, c.body);
    }
}

// The first done ends the timer that start began, so the second done is still sent but has no time
// to report and carries 0.
TEST_F(ForwardingTest, TaskTimerRunsFromStartToDone) {
    bridge->TrackTask("ta_q1_02", Vorn::TaskQuestStatus::start);
    engine.RunSeconds(42);
    bridge->TrackTask("ta_q1_02", Vorn::TaskQuestStatus::done);
    bridge->TrackTask("ta_q1_02", Vorn::TaskQuestStatus::done);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    // Returns the first value under the name. The marker for a missing name can't be mistaken for
    // a parameter that was sent empty.
    auto value = [](const Pairs& body, const std::string& name) {
        for (const auto& [k, v] : body)
            if (k == name) return v;
        return std::string("<absent>");
    };
    EXPECT_EQ(value(sent[0].second, "subGroup"), "12");
    EXPECT_EQ(value(sent[0].second, "duration"), "0");
    // The engine ran 42 seconds, and one second either way is allowed for stepping in frames and
    // reporting whole seconds.
    EXPECT_GE(std::stoi(value(sent[1].second, "duration")), 41);
    EXPECT_LE(std::stoi(value(sent[1].second, "duration")), 43);
    EXPECT_EQ(value(sent[2].second, "duration"), "0");
}

TEST_F(ForwardingTest, CurrencyFlowsLogResourcesAndIslandEvents) {
    struct Case {
        const char* currency;
        int amount;
        bool spend;
        const char* kind;       // "" = no resource log
        const char* cloudEvent; // "" = no cloud event
    };
    // The item id decides the currency: ss_001 is gem, ss_000 energy and ss_003 coin. Coins have a
    // resource log but no island event, while ss_002 and amounts of zero or less leave no trace at
    // all. Spending 3 of ss_001 gives one resource_log with currency "gem" and one cloud event
    // spend_gem_map_4 with value "3".
    const std::vector<Case> cases = {
        {"ss_001", 5, false, "gem", "earn_gem_map_4"},
        {"ss_000", 20, false, "energy", "earn_energy_map_4"},
        {"ss_003", 100, false, "coin", ""},
        {"ss_001", 3, true, "gem", "spend_gem_map_4"},
        {"ss_000", 10, true, "energy", "spend_energy_map_4"},
        {"ss_003", 8, true, "coin", ""},
        {"ss_001", 0, false, "", ""},
        {"ss_000", -4, true, "", ""},
        {"ss_002", 9, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.amount) +
                     (c.spend ? " spent" : " earned"));
        Sent();
        // Without this the cloud events of earlier rows would still be there and the count of one
        // would fail.
        engine::CloudAnalytics::Current().Clear();
        if (c.spend)
            GameUtils::LogCurrencySpend(c.currency, "shop", c.amount);
        else
            GameUtils::LogCurrencyEarn(c.currency, "shop", c.amount, "Ads");
        auto sent = Sent();
        if (*c.kind == '\0') {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].first, "resource_log");
            // Positions in a resource_log body without its stamps: 0 is targetLevel, 2 is currency
            // and 6 is group. The group holds the earn call's last argument, "Ads", and is empty
            // for a spend.
            EXPECT_EQ(sent[0].second[0], (std::pair<std::string, std::string>{"targetLevel", "12"}));
            EXPECT_EQ(sent[0].second[2], (std::pair<std::string, std::string>{"currency", c.kind}));
            EXPECT_EQ(sent[0].second[6].second, c.spend ? "" : "Ads");
        }
        const auto& events = engine::CloudAnalytics::Current().Events();
        if (*c.cloudEvent == '\0') {
            EXPECT_TRUE(events.empty());
        } else {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].name, c.cloudEvent);
            EXPECT_EQ(events[0].Text("value"), std::to_string(c.amount));
        }
    }
}

// The facade takes only the place name; the level and the ad type are added on the way. LogAdsView
// arrives as adType 2 and LogAdsFullShow as adType 1.
TEST_F(ForwardingTest, AdViewsReachTheGameServicesWithLevelAndSegment) {
    FirebaseServiceController::LogAdsView("energy");
    FirebaseServiceController::LogAdsFullShow("building");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].second[1], (std::pair<std::string, std::string>{"adType", "2"}));
    EXPECT_EQ(sent[0].second[2], (std::pair<std::string, std::string>{"adWhere", "energy"}));
    EXPECT_EQ(sent[1].second[1], (std::pair<std::string, std::string>{"adType", "1"}));
    EXPECT_EQ(sent[1].second[0], (std::pair<std::string, std::string>{"targetLevel", "12"}));

    // For a tester the same call that queued an event above must leave both queues empty.
    FirebaseServiceController::isTester = true;
    FirebaseServiceController::LogAdsView("energy");
    EXPECT_TRUE(Sent().empty());
}

} // namespace
