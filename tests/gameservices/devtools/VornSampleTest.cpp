// The every-call sample in the leaderboard sample scene, against the fake back end: its button's calls
// as the back end received them, their logged answers, and its keys.
#include "ClientFixture.h"

#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/ui/widgets/Button.h"
#include "gameservices/samples/scenes/SampleScenes.h"
#include "gameservices/samples/scenes/VornSample.h"
#include "support/FakeFeatureServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vorntest {
namespace {

using nlohmann::json;
using testsupport::FakeFeatureServices;
using testsupport::LoopbackReply;
using Vorn::Samples::SampleScenes;
using Vorn::Samples::VornSample;

// The fixture drives the sample from outside: LoadScene brings up client, scene and login in that
// order, Press simulates keys, and Params and Bodies read back what the server received. A test
// must set up its replies before LoadScene, because the sample's start-up already talks to the
// back end.
class VornSampleTest : public ClientFixture {
protected:
    VornSampleTest() { SampleScenes::Register(); }

    // The scene with the sample, logged in through the sample's own start-up.
    VornSample* LoadScene() {
        MakeClient();
        Frames(1);
        engine.LoadScene(SampleScenes::LEADERBOARD);
        Frames(2);
        auto* sample = engine.FindObjectOfType<VornSample>();
        // A missing sample skips the login wait, so the caller's null check fails at once instead
        // of after a timeout.
        if (sample) {
            EXPECT_TRUE(StepUntil([] { return Vorn::VornCore::Instance()->IsLoggedIn(); }));
        }
        return sample;
    }

    // The key is held for one frame and released for another. Without the release frame, two
    // presses of the same key in a row could look like one long hold. A press therefore also moves
    // the game on by two frames.
    void Press(engine::KeyCode key) {
        engine::InputSimulator::KeyDown(key);
        Frames(1);
        engine::InputSimulator::KeyUp(key);
        Frames(1);
    }

    // Gives one value per matching request, in the order the back end lists them. Callers sort the
    // result where several requests are in flight together.
    std::vector<std::string> Params(std::string_view path, const char* name) const {
        std::vector<std::string> values;
        for (const auto& request : backend.RequestsTo(path))
            values.push_back(request.Param(name));
        return values;
    }
    std::vector<json> Bodies(std::string_view path) const {
        std::vector<json> bodies;
        // With exceptions turned off, a malformed body becomes a discarded JSON value, so the test
        // fails on the comparison and does not throw out of the helper.
        for (const auto& request : backend.RequestsTo(path))
            bodies.push_back(json::parse(request.body, nullptr, false));
        return bodies;
    }

    // Being a member of the derived class, this is built after the inherited back end it refers to
    // and destroyed before it.
    FakeFeatureServices features{backend};
};

TEST_F(VornSampleTest, TheButtonMakesEveryCallAndLogsTheAnswers) {
    AllowTracking(1000); // the events wait for the pause flush
    services.SetPropertiesReply(LoopbackReply::Json(R"({"name":"Ann","avatar":"3"})"));
    services.SetServerTime(std::to_string(FakeFeatureServices::JAN_1_2026));
    services.AddGiftCode("aroo3", R"({"code":0,"result":{"gift":"ss_001:10"}})");
    services.SetInviteReplies("ABC", "4", "https://example.com/invite");
    features.AddTriggerPoint(VornSample::TRIGGER_POINT);
    VornSample* sample = LoadScene();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->score, 700);

    engine::Button* button = nullptr;
    // The button is picked by its object's name, as the search returns the buttons of the whole
    // scene.
    for (engine::Button* candidate : engine.FindObjectsOfType<engine::Button>())
        if (candidate->gameObject()->name() == "Sample") button = candidate;
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    // These are substrings of log lines, searched for in no particular order. Some stop in the
    // middle of a JSON object so that later fields do not matter. The spelling has to match the
    // sample's output exactly, "Inivte" included. Several values come from the replies set above,
    // such as the 4 invites and the ss_001:10 gift.
    const std::vector<std::string> answers = {
        "User Properties: {\"name\":\"Ann\",\"avatar\":\"3\"}",
        "name: Ann",
        "Time: 2026-01-01T00:00:00Z",
        "Gift code result: \nss_001:10",
        "Active TriggerPoint level7 success",
        "Mail Count: 4",
        "Mail Reward: 1",
        "Read mail 'Welcome' success",
        "Read mail 'Your name' success",
        "Submit Email success",
        "Inivte Count: 4",
        "Update Score Leaderboard Success",
        "Event Leaderboard Season: {\"id\":\"s1\"",
        "Update Score Leaderboard Season Success",
    };
    const auto reads = [&] {
        std::size_t count = 0;
        // Each mail has its own path below the common prefix, so the paths are matched by their
        // beginning. Searching backwards from position 0 can match only at the start, and the
        // resulting bool adds 0 or 1.
        for (const auto& request : backend.Requests())
            count += request.path.rfind("/game/api/mail/read/", 0) == 0;
        return count;
    };
    // The requests whose answers the sample logs only in part, or ignores, are waited for at the server.
    ASSERT_TRUE(AwaitUntil([&] {
        for (const auto& answer : answers)
            if (!log.Contains(answer)) return false;
        return reads() == 4 && backend.RequestsTo("/game/api/leaderboard/global").size() == 1 &&
               backend.RequestsTo("/game/api/leaderboard/country").size() == 1 &&
               backend.RequestsTo("/game/api/leaderboardseason/leaderboard").size() == 1;
    }));
    EXPECT_TRUE(log.Contains("{\"id\":\"m-input\",\"title\":\"Your name\""));

    // What the back end received (requests in flight together may arrive in any order).
    std::vector<std::string> fields = Params("/services/api/user/properties", "fields");
    // The sample reads the properties twice, once for a single field and once for a list. Sorting
    // puts the shorter "name" first, whichever request arrived first.
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (std::vector<std::string>{"name", "name,avatar,facebookId,email,scene"}));
    EXPECT_EQ(backend.RequestsTo("/services/api/giftcode/sdk/check/aroo3").size(), 1u);
    EXPECT_EQ(Params("/game/api/mail/all", "lang"), (std::vector<std::string>{"vi"}));
    EXPECT_EQ(reads(), 4u);
    EXPECT_EQ(Params("/game/api/mail/processInput/m-input", "inputValue"),
              (std::vector<std::string>{VornSample::TEST_EMAIL}));
    // Input goes to the mail that asks for it; the ordinary mail is read but must receive no input
    // post.
    EXPECT_TRUE(backend.RequestsTo("/game/api/mail/processInput/m-normal").empty());
    EXPECT_EQ(Bodies("/game/api/leaderboard/update"), (std::vector<json>{json{{"score", 1000}}}));
    EXPECT_EQ(backend.RequestsTo("/game/api/leaderboard/global").size(), 1u);
    EXPECT_EQ(backend.RequestsTo("/game/api/leaderboard/country").size(), 1u);
    EXPECT_EQ(Bodies("/game/api/leaderboardseason/update"),
              (std::vector<json>{json{{"eventId", "s1"}, {"score", 1000}}}));
    EXPECT_EQ(Params("/game/api/leaderboardseason/leaderboard", "eventId"), (std::vector<std::string>{"s1"}));

    // The analytics, sent by the pause flush.
    engine.SetPaused(true);
    ASSERT_TRUE(StepUntil([&] {
        std::size_t events = 0;
        for (const auto& batch : batches.Accepted())
            events += batch.events.size();
        // The sum is 95: 12 level, 60 mini-game, 6 task, 6 resource, 4 ad (1 impression and 3
        // ads_log), 6 funnel and 1 counter event. It is a lower bound because the client's own
        // events are counted as well, so the exact counts are checked by name after the posts are
        // done.
        return events >= 12 + 60 + 6 + 6 + 4 + 6 + 1;
    }));
    ASSERT_TRUE(PostsDone(Vorn::VornCore::Instance()));
    // Grouping keeps the accepted order within a name, which the fixed indices below depend on.
    // Looking up an absent name creates an empty list, so the size is asserted before any element
    // is read.
    std::map<std::string, std::vector<testsupport::DecodedEvent>> byName;
    // Only the sample's own funnel and counters: the client reports its own too.
    for (const auto& event : batches.AcceptedEvents()) {
        if (event.eventName == "funnel_log" && event.Param("funnelName") != "tutorial_funnel") continue;
        if (event.eventName == "counter_log" && event.Param("counterType") != "inapp_tracking") continue;
        byName[event.eventName].push_back(event);
    }
    ASSERT_EQ(byName["level_log"].size(), 12u);
    EXPECT_EQ(byName["level_log"][11].Param("currentLevel"), "2_2_1");
    EXPECT_EQ(byName["level_log"][11].Param("levelStatus"), "lose");
    EXPECT_EQ(byName["level_log"][0].Param("group"), "A");
    EXPECT_EQ(byName["level_log"][0].Param("userType"), "2");
    ASSERT_EQ(byName["level_log_for_mini_game"].size(), 60u);
    EXPECT_EQ(byName["level_log_for_mini_game"][5].Param("levelStatus"), "quit");
    EXPECT_EQ(byName["level_log_for_mini_game"][59].Param("levelName"), "2_2_2");
    EXPECT_EQ(byName["level_log_for_mini_game"][0].Param("gameName"), "miniGame1");
    EXPECT_EQ(byName["level_log_for_mini_game"][0].Param("mainLevel"), "n/a");
    ASSERT_EQ(byName["task_quest_log"].size(), 6u);
    EXPECT_EQ(byName["task_quest_log"][2].Param("duration"), "240");
    EXPECT_EQ(byName["task_quest_log"][5].Param("duration"), "500");
    EXPECT_EQ(byName["task_quest_log"][5].Param("taskPriority"), "2");
    ASSERT_EQ(byName["resource_log"].size(), 6u);
    EXPECT_EQ(byName["resource_log"][4].Param("sourceDetail"), "decoration_d_03");
    EXPECT_EQ(byName["resource_log"][4].Param("amount"), "200");
    EXPECT_EQ(byName["resource_log"][4].Param("source"), "map_1");
    ASSERT_EQ(byName["ad_impression_log"].size(), 1u);
    EXPECT_EQ(byName["ad_impression_log"][0].Param("adPlatform"), "Ironsource");
    EXPECT_EQ(byName["ad_impression_log"][0].Param("adType"), "rewarded_video");
    ASSERT_EQ(byName["ads_log"].size(), 3u);
    EXPECT_EQ(byName["ads_log"][1].Param("adWhere"), "pearl_gem");
    ASSERT_EQ(byName["funnel_log"].size(), 6u);
    std::vector<std::string> steps; // sent at once, each by its own post
    // Priority and step name are joined so that one comparison checks the pairing as well as the
    // set. Sorting as text gives numeric order only for single digits: a tenth step, "10:", would
    // sort before "2:".
    for (const auto& event : byName["funnel_log"])
        steps.push_back(event.Param("priority") + ":" + event.Param("actionName"));
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<std::string>{"1:step 1", "2:step 2", "3:step 3", "4:step 4", "5:step 5",
                                               "6:step 6"}));
    // The counters arrive gathered in one event, with a parameter for each counter and its total
    // as text.
    ASSERT_EQ(byName["counter_log"].size(), 1u);
    const auto& counters = byName["counter_log"][0];
    EXPECT_EQ(counters.Param("counterType"), "inapp_tracking");
    EXPECT_EQ(counters.Param("2.ClickBuy"), "2");
    EXPECT_EQ(counters.Param("4.0PurchasingUnavailable"), "5");
    EXPECT_TRUE(batches.Faults().empty());
}

TEST_F(VornSampleTest, KeysPostScoresReadEventsClaimTwiceAndTimeTheMap) {
    features.AddRankingEvent("tl-0"); // the finished timeline event the fake lists
    testsupport::LoginReplySettings reply;
    // The delay reaches the client with the login reply, so it must be set before LoadScene. The
    // waits of 2.1 s below just exceed these 2 s.
    reply.delayTimeSendScore = 2;
    backend.SetLoginReply(reply);
    VornSample* sample = LoadScene();
    ASSERT_NE(sample, nullptr);

    // Escape: the score post through the throttle, and the next score counted either way.
    engine.RunSeconds(2.1);
    // The score starts at 700. The first press posts 700 and counts on to 701; the second is
    // dropped but still counts to 702; after the delay the third posts 702 and leaves 703. Hence
    // no post carries 701.
    Press(engine::KeyCode::Escape);
    Press(engine::KeyCode::Escape); // throttled: dropped
    engine.RunSeconds(2.1);
    Press(engine::KeyCode::Escape);
    // Each post goes out on its own, so the two may reach the server in either order.
    ASSERT_TRUE(AwaitUntil([&] { return features.ScorePosts(2).size() == 2; }));
    std::vector<json> posts;
    for (const std::string& body : features.ScorePosts(2))
        posts.push_back(json::parse(body, nullptr, false));
    std::sort(posts.begin(), posts.end(),
              [](const json& a, const json& b) { return a.value("score", 0) < b.value("score", 0); });
    EXPECT_EQ(posts, (std::vector<json>{json{{"eventId", VornSample::TEST_EVENT_ID}, {"score", 700}},
                                        json{{"eventId", VornSample::TEST_EVENT_ID}, {"score", 702}}}));
    EXPECT_EQ(sample->score, 703);

    // Backspace: the trigger point's event (none) and the timeline events with their boards.
    Press(engine::KeyCode::Backspace);
    ASSERT_TRUE(AwaitUntil([&] {
        return log.Contains("\"userName\":\"Player 20\"") &&
               backend.RequestsTo("/game/api/sdk/ranking/events").size() == 2;
    }));
    std::vector<std::string> triggerPoints = Params("/game/api/sdk/ranking/events", "triggerPoint");
    std::sort(triggerPoints.begin(), triggerPoints.end()); // the two lists are asked for together
    EXPECT_EQ(triggerPoints, (std::vector<std::string>{"", "level7"}));
    EXPECT_TRUE(log.Contains("{\"id\":\"tl-1\",\"scoreType\":\"gem:1\""));
    // The trigger point has no event here, so no progress line may appear.
    EXPECT_FALSE(log.Contains("Event Progress "));
    EXPECT_EQ(Params("/game/api/sdk/ranking/leaderboard/tl-1", "score"), (std::vector<std::string>{"250"}));

    // Return: each finished event claimed at once and again 3 s of game time later.
    features.SetClaimReply("0");
    Press(engine::KeyCode::Return);
    const auto claims = [&] {
        return backend.RequestsTo("/game/api/sdk/ranking/claim/ev-done").size() +
               backend.RequestsTo("/game/api/sdk/ranking/claim/tl-0").size();
    };
    // Game time stands still while the claims go out: the second claims are due 3 s after the first.
    ASSERT_TRUE(AwaitUntil(
        [&] { return claims() == 2 && log.Count(engine::LogLevel::Info, "Claim reward failed") == 2; }));
    EXPECT_TRUE(log.Contains("{\"id\":\"ev-done\",\"top\":4"));
    features.SetClaimReply("1");
    // After 2.5 s the repeat is not yet due, so the count stays at 2. Another 0.6 s makes 3.1 s,
    // just past the 3 s mark, and each event then has its second claim.
    engine.RunSeconds(2.5);
    EXPECT_EQ(claims(), 2u);
    engine.RunSeconds(0.6);
    ASSERT_TRUE(StepUntil([&] { return log.Count(engine::LogLevel::Info, "Claim reward succeeded") == 2; }));
    EXPECT_EQ(backend.RequestsTo("/game/api/sdk/ranking/claim/ev-done").size(), 2u);
    EXPECT_EQ(backend.RequestsTo("/game/api/sdk/ranking/claim/tl-0").size(), 2u);
    EXPECT_EQ(Params("/game/api/sdk/ranking/claim/tl-0", "rankingType"),
              (std::vector<std::string>{"1", "1"}));

    // S and E: the map's stopwatch.
    Press(engine::KeyCode::S);
    // The extra 0.05 s carries the stopwatch clearly past the two-second mark, so uneven frame
    // steps cannot leave it at 1.
    engine.RunSeconds(2.05);
    Press(engine::KeyCode::E);
    EXPECT_TRUE(log.Contains("Duration: 2"));
}

} // namespace
} // namespace vorntest
