// The quest list: rows at the start, the presentation of completions and new quests one at a time, the
// quests a level-up unlocks, forced completions, the fades; and the two quest zones.
#include "QuestFixture.h"

#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/AchievementState.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/world2d/BoxCollider2D.h"
#include "progression/quests/QuestZoneAutoComplete.h"
#include "progression/quests/QuestZoneComplete.h"
#include "world/characters/Character.h"

using namespace game;
using Type = ZelMessageType;

namespace {

// q1_01 opens three follow-ups; the last of them completes itself when presented (its autoComplete quest
// is done). q1_05 waits for level 2.
const char* const kChain = R"([
    {"id":"q1_01","mapId":1,"type":0,"requirement":[{"id":"r_101","count":"1"}],"unlockLevel":1,"previous":[],
     "exp":5,"rewards":[{"id":"ss_003","count":"20"}]},
    {"id":"q1_02","mapId":1,"type":0,"requirement":[{"id":"r_102","count":"9"}],"unlockLevel":1,"previous":["q1_01"]},
    {"id":"q1_03","mapId":1,"type":1,"requirement":[{"id":"m_01","count":"9"}],"unlockLevel":1,"previous":["q1_01"]},
    {"id":"q1_04","mapId":1,"type":8,"requirement":[{"id":"m_02","count":"9"}],"unlockLevel":1,"previous":["q1_01"],
     "autoComplete":"q1_01"},
    {"id":"q1_05","mapId":1,"type":5,"requirement":[{"id":"q_zone1","count":"1"}],"unlockLevel":2,"previous":[]},
    {"id":"q0_00","mapId":1,"unlockLevel":999,"previous":[],"requirement":[{"id":"t_01","count":"1"}]}])";

class QuestList : public testsupport::QuestFixture {
protected:
    QuestList() { Quests(kChain); }
    // Subscribing is a separate step so that each test chooses when listening starts, after the
    // messages of loading have passed. One recorder takes both types, which keeps completions and
    // announcements in the order they were sent.
    void Hear() {
        bus->AddSubscriber(Type::OnSpawnNewQuest, &events);
        bus->AddSubscriber(Type::OnCompleteQuest, &events);
    }
    testsupport::QuestEvents events;
};

} // namespace

TEST_F(QuestList, FollowUpsArePresentedOneByOneTwoSecondsApartAndASettledOneCompletesInstead) {
    Boot();
    LoadIsland();
    // The panel needs a frame after loading before the row of the starting quest can be looked up.
    Frames(1);
    Hear();
    QuestElement* first = Shown("q1_01");
    ASSERT_NE(first, nullptr) << "the quest active at the start has its row";
    EXPECT_TRUE(Panel().newQuestsQueue.empty()) << "rows present at the start are not presented as new";

    Send(Message::Of<Type::OnMiningResource>({.id = "r_101", .cell = std::nullopt}));
    ASSERT_TRUE(first->IsCompleted());
    // The time is noted right at the completion, before any frame runs, and serves as zero for the
    // delay checked further down.
    const double completedAt = engine.time();
    EXPECT_EQ(Data().exp, 5);
    EXPECT_EQ(Shown("q1_02"), nullptr) << "follow-ups wait for the completion's presentation";
    // Before its completion is presented a row may have no tick object at all or a hidden one, and
    // both are accepted here.
    EXPECT_TRUE(first->iconTick.Get() == nullptr || !first->iconTick.Get()->activeSelf());
    Frames(2);
    EXPECT_TRUE(first->iconTick.Get()->activeSelf()) << "the completion is being presented";

    // Just past the 2 s that the completion is shown for. The rows of the three follow-ups then
    // appear together, while their announcements still come one after another.
    engine.RunSeconds(2.1);
    EXPECT_EQ(Shown("q1_01"), nullptr) << "the completed row went back to the pool";
    ASSERT_NE(Shown("q1_02"), nullptr);
    ASSERT_NE(Shown("q1_03"), nullptr);
    ASSERT_NE(Shown("q1_04"), nullptr);
    EXPECT_EQ(Panel().activeElements.size(), 3u);

    // Three presentations of 2 s each, plus a few frames, fit into this span, so the queue has run
    // empty when the events are compared.
    engine.RunSeconds(7);
    // Heard: q1_01 done, then the three follow-ups; q1_04 completed itself when its turn came.
    std::vector<std::string> order;
    for (const auto& e : events.heard)
        order.push_back((e.type == Type::OnSpawnNewQuest ? "new " : "done ") + e.id);
    // q1_04 is done before it is announced as new: when its turn comes its autoComplete quest
    // q1_01 is already completed, so it finishes first and the announcement follows.
    ASSERT_EQ(order,
              (std::vector<std::string>{"done q1_01", "new q1_02", "new q1_03", "done q1_04", "new q1_04"}));
    const auto& h = events.heard;
    const double frame = 1.0 / 60;
    // The expected gap is 4 s and 3 frames, about 4.05 s, with 3 frames of tolerance. If q1_02 did
    // not wait for the completion to finish, the gap would be near 2 s.
    EXPECT_NEAR(h[1].time - completedAt, 2 + 2 + 3 * frame, 3 * frame)
        << "the completion's 2 s, then q1_02's 2 s";
    EXPECT_NEAR(h[2].time - h[1].time, 2 + frame, 2 * frame) << "q1_03 presented 2 s after q1_02";
    // Half a frame of tolerance means exactly one frame has to lie between the two events; both in
    // the same frame would fail.
    EXPECT_NEAR(h[4].time - h[3].time, frame, frame / 2)
        << "the self-completed quest is announced a frame later";
    EXPECT_EQ(Data().questsCompleted, (std::vector<std::string>{"q1_01", "q1_04"}));
    engine.RunSeconds(3);
    EXPECT_EQ(Shown("q1_04"), nullptr) << "its completion was presented and its row recycled";
    // The row of q1_01 went into the pool and was reused for one of the three follow-ups. When
    // q1_04 finishes, its row comes back, which leaves one in the pool.
    EXPECT_EQ(Panel().poolElements.size(), 1u) << "q1_04's row; q1_01's was taken again";
}

TEST_F(QuestList, ALevelUpToAQuestsLevelShowsItTwoSecondsLater) {
    Boot();
    LoadIsland();
    Frames(1);
    ASSERT_NE(Shown("q1_01"), nullptr);
    ASSERT_EQ(Shown("q1_05"), nullptr);
    DataWrapperInfo::AddExp(100); // level 2
    ASSERT_EQ(DataWrapperInfo::Level(), 2);
    // 1.9 s and then 0.2 s more put the two checks at 1.9 s and 2.1 s, on either side of the 2 s
    // delay.
    engine.RunSeconds(1.9);
    EXPECT_EQ(Shown("q1_05"), nullptr);
    engine.RunSeconds(0.2);
    ASSERT_NE(Shown("q1_05"), nullptr) << "unlocked by the level-up, not by the next completion";
    EXPECT_NE(DataWrapperQuest::GetQuestState("q1_05"), nullptr);
    // Listening starts once the row is visible but before its own presentation is over, so the
    // single event heard afterwards is the announcement of q1_05.
    Hear();
    engine.RunSeconds(2.1);
    ASSERT_EQ(events.heard.size(), 1u) << "presented as a new quest";
    EXPECT_EQ(events.heard[0].id, "q1_05");
}

TEST_F(QuestList, ASpawnTwiceAddsNothingAndForcedCompletionNeedsAShownSavedQuest) {
    Boot();
    LoadIsland();
    Frames(1);
    // The row of q1_01 exists already. Spawning again must recognise it, or each call would add a
    // second row for the same quest or queue it as new.
    Panel().SpawnAllQuestIcons(false);
    Panel().SpawnAllQuestIcons(false);
    EXPECT_EQ(Panel().activeElements.size(), 1u);
    EXPECT_TRUE(Panel().newQuestsQueue.empty());

    // q1_02 still waits for q1_01 and so has no row, and forcing it must leave the save unchanged.
    Panel().ForceCompleteQuest("q1_02");
    EXPECT_FALSE(DataWrapperQuest::IsQuestCompleted("q1_02")) << "not shown";
    Panel().ForceCompleteQuest("q1_01");
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("q1_01"));
    EXPECT_EQ(Panel().completeQuestsQueue.size(), 1u);
    // The completion is still queued and its row still on screen, so this call meets a shown quest
    // that is already done. A second grant would bring exp to 10.
    Panel().ForceCompleteQuest("q1_01");
    EXPECT_EQ(Data().exp, 5) << "no second grant";
}

TEST_F(QuestList, HideThenShowWithinAFadeEndsVisibleAndTheHandHides2sAfterTheLastPoint) {
    Boot();
    LoadIsland();
    // The test supplies the canvas group itself so that it can read the alpha the fades work on.
    auto* group = Panel().gameObject()->AddComponent<engine::CanvasGroup>();
    Panel().canvasGroup = group;
    Frames(1);
    // Show arrives 0.1 s into the fade-out. The older fade must give way, or it would go on
    // pulling the alpha down after the newer one has started.
    Panel().Hide();
    engine.RunSeconds(0.1);
    Panel().Show();
    engine.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    ASSERT_TRUE(Panel().PointAtFirstQuest());
    engine.RunSeconds(1.5);
    // The second call has to restart the 2 s. Counted from the first call, the hand is checked at
    // 3.0 s, where the first timer would have hidden it at 2.0 s, and again at 3.6 s, after the
    // second timer ends at 3.5 s.
    ASSERT_TRUE(Panel().PointAtFirstQuest());
    engine.RunSeconds(1.5);
    EXPECT_TRUE(Panel().hand.Get()->activeSelf());
    engine.RunSeconds(0.6);
    EXPECT_FALSE(Panel().hand.Get()->activeSelf());
}

// ---- Quest zones ----

namespace {
class QuestZones : public testsupport::QuestFixture {
protected:
    QuestZones() { Quests(kChain); }
    // A character's shape on the island, of the given worker.
    engine::Collider2D* Walker(CharacterName name) {
        auto* go = engine::GameObject::Create("Walker");
        auto* character = go->AddComponent<Character>();
        character->characterName = name;
        // The component is switched off so that no character behaviour runs; the zone needs just
        // its name.
        character->SetEnabled(false);
        // The collider sits on a child object, so the zone has to look up the hierarchy from the
        // shape it is given to find the character.
        auto* body = engine::GameObject::Create("Shape", go);
        return body->AddComponent<engine::BoxCollider2D>();
    }
    testsupport::MessageRecorder reached;
};
} // namespace

TEST_F(QuestZones, OnlyAnUnlockedCharacterReportsTheZone) {
    Boot();
    LoadIsland(List::Without);
    bus->AddSubscriber(Type::OnReachQuestZone, &reached);
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<QuestZoneComplete>();
    zone->questId = "q1_05";
    int hits = 0;
    zone->onCharacterHitCollider.push_back([&hits] { ++hits; });

    ASSERT_FALSE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Franklin));
    // The trigger handler is called directly, so the test depends neither on physics nor on
    // positions.
    zone->OnTriggerEnter2D(Walker(CharacterName::Franklin));
    EXPECT_TRUE(reached.received.empty()) << "a locked character sends nothing";
    EXPECT_EQ(hits, 0);

    zone->OnTriggerEnter2D(Walker(CharacterName::Karl));
    ASSERT_EQ(reached.received.size(), 1u);
    EXPECT_EQ(reached.received[0].Payload<Type::OnReachQuestZone>().id, "q1_05");
    EXPECT_EQ(hits, 1);
    // The message names the quest, but the counter is stored under the quest's requirement,
    // q_zone1. It is kept although q1_05 opens at level 2, so the visit is already on record when
    // the quest appears.
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::ReachZone, "q_zone1")->count, 1);
}

TEST_F(QuestZones, AnAutoZoneReportsAtStartAndOneWithoutASheetRowIsLogged) {
    Boot();
    LoadIsland(List::Without);
    bus->AddSubscriber(Type::OnReachQuestZone, &reached);
    // The quest id is assigned after the component is added and before a frame runs. That works
    // because the zone acts in its first frame and not while it is being created.
    engine::GameObject::Create("Zone")->AddComponent<QuestZoneAutoComplete>()->questId = "q1_05";
    engine::GameObject::Create("Stale")->AddComponent<QuestZoneAutoComplete>()->questId = "q9_99";
    Frames(1);
    ASSERT_EQ(reached.received.size(), 1u) << "the zone without a row reports nothing";
    EXPECT_EQ(reached.received[0].Payload<Type::OnReachQuestZone>().id, "q1_05");
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::ReachZone, "q_zone1")->count, 1);
    // The zone whose quest is not in the sheet must be reported once and must not stop the other
    // zone from sending its message in the same frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "quest 'q9_99' has no sheet row"), 1);
}
