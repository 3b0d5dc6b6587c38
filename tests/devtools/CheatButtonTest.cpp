// The play-testers' cheat panel: who gets it, and what each cheat does to the saved state over a booted game.
#include "devtools/CheatButton.h"
#include "data/AccessorFixture.h"
#include "data/records/saved/QuestState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/LayerMask.h"
#include "engine/world2d/Camera.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/IAdsInterface.h"
#include "progression/TutorialController.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace game;

namespace {

// Boots a game on small quest sheets, clicks the cheats of a panel built by hand, and reads the
// results back through the data wrappers, the message recorder and the save controller. The sheets
// are filled in by the fixture's constructor, because each test calls Boot() itself. MakePanel()
// follows in nearly every test and returns once the panel has decided to show. From there a test
// types into a field, calls the click handler directly and compares the state. The tester flag is
// static, so the fixture sets it and clears it again around each test.
const char* const kQuests1 = R"([
    {"id":"q1_01","mapId":1,"unlockLevel":1,"previous":[],"exp":10,"rewards":[],"dialogId":"dl_1","tutorialId":["tt1_1_2","tt1_1_3"]},
    {"id":"q1_02","mapId":1,"unlockLevel":1,"previous":["q1_01"],"exp":10,"rewards":[],"tutorialId":["tt1_2"]},
    {"id":"q1_03","mapId":1,"unlockLevel":3,"previous":["q1_02"],"exp":10,"rewards":[],"dialogId":"dl_3"},
    {"id":"q0_00","mapId":1,"unlockLevel":2,"previous":[],"exp":7,"requirement":[{"id":"t_01","count":"1"}],"rewards":[]}])";
// A second island with a single quest and its dialog, so that the tests can tell what a cheat does
// across islands from what it does to island 1.
const char* const kQuests3 =
    R"([{"id":"q3_01","mapId":3,"unlockLevel":1,"previous":[],"exp":5,"rewards":[],"dialogId":"dl_31"}])";

// A tutorial controller whose running tutorial the test sets.
class RunningTutorials : public TutorialController {
public:
    // Sets the inherited id directly, so a tutorial counts as running without any of its steps
    // being played.
    void Run(const std::string& id) { activeTutorial_ = id; }
};

class CheatButtonTest : public testsupport::AccessorFixture {
protected:
    // Runs before the test body, so the sheets are in place when Boot() is called there.
    CheatButtonTest() {
        sheets["ConfigQuests_1"] = kQuests1;
        sheets["ConfigQuests_3"] = kQuests3;
        FirebaseServiceController::isTester = true;
    }
    // The flag outlives the fixture; left on, it would make testers of the tests that run later in
    // the same process.
    ~CheatButtonTest() override { FirebaseServiceController::isTester = false; }

    // The panel with its six fields, decided (the services are ready in the fixture).
    void MakePanel() {
        panelObject = engine::GameObject::Create("CheatPanel");
        panel = panelObject->AddComponent<CheatButton>();
        // Each field gets an object of its own below the panel, so that the whole panel is one
        // tree.
        auto field = [this](const char* name) {
            return engine::GameObject::Create(name, panelObject)->AddComponent<engine::InputField>();
        };
        panel->inputFieldQuestLevel = field("quest");
        panel->inputFieldGem = field("gem");
        panel->inputFieldExp = field("exp");
        panel->inputFieldCoin = field("coin");
        panel->inputFieldMapClear = field("map");
        panel->inputFieldSetInventory = field("inventory");
        // The panel decides on the second frame after the services are ready, and until then its
        // cheats do nothing. Three frames put the clicks of the tests safely behind that point.
        Frames(3);
    }
    void Type(const engine::WeakRef<engine::InputField>& field, const std::string& text) {
        // Only sets the text; nothing happens to the state until a click handler is called.
        field.Get()->SetText(text);
    }
    std::vector<std::string> ActiveIds() {
        std::vector<std::string> ids;
        // The order is kept as the wrapper returns it, and the tests compare it too.
        for (const QuestState& s : DataWrapperQuest::GetAllActiveQuests())
            ids.push_back(s.id);
        return ids;
    }

    // Both stay null until MakePanel() has run.
    engine::GameObject* panelObject = nullptr;
    CheatButton* panel = nullptr;
};

TEST_F(CheatButtonTest, ThePanelShowsOnlyOnTesterDevicesOnceTheServicesAreReady) {
    Boot();
    for (const bool tester : {false, true}) {
        FirebaseServiceController::isTester = tester;
        // Boot() leaves the services ready, and so does the previous round of the loop, so each
        // round has to take that back before its panel is created.
        firebase->hasCompleteInitFirebase = false;
        auto* object = engine::GameObject::Create("CheatPanel");
        auto* cheat = object->AddComponent<CheatButton>();
        auto* gem = engine::GameObject::Create("gem", object)->AddComponent<engine::InputField>();
        cheat->inputFieldGem = gem;
        gem->SetText("777");
        // More frames than the decision takes, so a panel that did not wait for the services would
        // be caught here.
        Frames(5);
        EXPECT_FALSE(cheat->enabled()) << "tester " << tester << ": off while the services start";
        EXPECT_TRUE(object->activeSelf()) << "tester " << tester;
        // A direct call reaches the handler even while the component is disabled, so the handler
        // itself has to refuse. The 777 typed above would show up as the gem count if it did not.
        cheat->OnClickSetGem();
        EXPECT_NE(DataWrapperItem::Gem(), 777) << "tester " << tester << ": no cheat before the decision";

        firebase->hasCompleteInitFirebase = true;
        Frames(1);
        EXPECT_FALSE(cheat->enabled()) << "tester " << tester << ": decided one frame after ready";
        EXPECT_TRUE(object->activeSelf()) << "tester " << tester;
        Frames(1);
        // For anyone else the whole object goes inactive, not just the component.
        EXPECT_EQ(object->activeSelf(), tester) << "tester " << tester;
        EXPECT_EQ(cheat->enabled(), tester) << "tester " << tester;
        engine::GameObject::Destroy(object);
        Frames(1);
    }
}

TEST_F(CheatButtonTest, GoQuestToLevelOneForgetsEveryQuestTutorialAndDialog) {
    Boot();
    // Quests, tutorials, dialogs, level and experience all get a value first, so that each reset
    // below can be seen.
    DataWrapperQuest::CompleteQuest("q1_01");
    DataWrapperTutorialDialog::CompleteTutorial("tt1_1_2");
    DataWrapperTutorialDialog::CompleteDialog("dl_1");
    DataWrapperInfo::SetLevel(4);
    DataWrapperInfo::SetExp(55);
    MakePanel();
    // Listening starts after the set-up, so the counts below hold only what the click sends.
    Listen(ZelMessageType::OnLevelUp);
    Listen(ZelMessageType::OnDataChange);

    Type(panel->inputFieldQuestLevel, "1");
    panel->OnClickGoQuest();
    // Completed quests are held twice, in the saved list and in a set for lookups, and the cheat
    // has to empty both.
    EXPECT_TRUE(Data().questsCompleted.empty());
    EXPECT_TRUE(DataWrapperQuest::GetAllCompleteQuest().empty());
    EXPECT_TRUE(Data().tutorials.empty());
    EXPECT_TRUE(Data().dialogs.empty());
    EXPECT_EQ(DataWrapperInfo::Level(), 1);
    EXPECT_EQ(DataWrapperInfo::Exp(), 0);
    // At level 1 q0_00 is still locked, as it needs level 2, and q1_02 waits for q1_01. q3_01 has
    // no such bar but belongs to another island, so it is not offered.
    EXPECT_EQ(ActiveIds(), std::vector<std::string>{"q1_01"}) << "the first quest is offered again";
    EXPECT_EQ(recorder.Count(ZelMessageType::OnLevelUp), 1u);
    ASSERT_FALSE(recorder.received.empty());
    // The data change has to come after the level-up, so that whoever redraws on it sees the
    // finished state.
    const Message& last = recorder.received.back();
    ASSERT_EQ(last.type, ZelMessageType::OnDataChange);
    EXPECT_TRUE(last.Payload<ZelMessageType::OnDataChange>().instant);
    EXPECT_TRUE(controller->shouldSave);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(CheatButtonTest, GoQuestCompletesEveryQuestBelowTheLevelAndUnlocksTheNextOnes) {
    Boot();
    MakePanel();
    Type(panel->inputFieldQuestLevel, "3");
    panel->OnClickGoQuest();
    // Below level 3 means unlock levels 1 and 2, on every island: q1_03 unlocks at 3 and stays
    // open. q0_00 unlocks at 2 and would qualify, but it is the repeatable one. q10_01 comes from
    // the fixture's own sheets.
    EXPECT_EQ(Data().questsCompleted, (std::vector<std::string>{"q1_01", "q1_02", "q3_01", "q10_01"}))
        << "sheet order; the repeatable quest is never recorded";
    // Completing a quest this way also records the tutorials and the dialog its row names: two
    // tutorials from q1_01, one from q1_02, and the dialogs of q1_01 and q3_01. dl_3 is absent
    // because q1_03 is not completed.
    EXPECT_EQ(Data().tutorials, (std::vector<std::string>{"tt1_1_2", "tt1_1_3", "tt1_2"}));
    EXPECT_EQ(Data().dialogs, (std::vector<std::string>{"dl_1", "dl_31"}));
    EXPECT_EQ(DataWrapperInfo::Level(), 3);
    // q0_00 comes first here although it is the last row of its sheet, so active quests are not in
    // sheet order.
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"q0_00", "q1_03"}))
        << "the repeatable quest stays offered";

    // Back down: quests that were completed when the quest index was built must unlock again.
    Type(panel->inputFieldQuestLevel, "1");
    panel->OnClickGoQuest();
    // q0_00 drops out again because level 1 is below its unlock level of 2.
    EXPECT_EQ(ActiveIds(), std::vector<std::string>{"q1_01"});
}

TEST_F(CheatButtonTest, SetValuesFromTheFieldsAndIgnoreTextThatIsNoNumber) {
    Boot();
    MakePanel();
    // A local copy, because a lambda cannot capture a member by name.
    CheatButton* cheat = panel;
    struct Case {
        const char* name;
        engine::InputField* field;
        std::function<void()> click;
        std::function<int()> read;
        std::string text;
        int expected;
    };
    // The rows run in order on the same state. Gems stand at 250 when "-5" is typed, so the
    // expected 0 shows that a negative number is raised to 0 and not ignored.
    const std::vector<Case> cases = {
        {"gem", cheat->inputFieldGem.Get(), [cheat] { cheat->OnClickSetGem(); }, &DataWrapperItem::Gem, "250",
         250},
        {"coin", cheat->inputFieldCoin.Get(), [cheat] { cheat->OnClickSetCoin(); }, &DataWrapperItem::Coin,
         "42", 42},
        {"gem below 0", cheat->inputFieldGem.Get(), [cheat] { cheat->OnClickSetGem(); },
         &DataWrapperItem::Gem, "-5", 0},
        {"exp", cheat->inputFieldExp.Get(), [cheat] { cheat->OnClickSetExp(); }, &DataWrapperInfo::Exp,
         "9999", 9999},
        {"inventory", cheat->inputFieldSetInventory.Get(), [cheat] { cheat->OnClickSetInventory(); },
         &DataWrapperInfo::MaxInventory, "12", 12},
    };
    for (const auto& c : cases) {
        c.field->SetText(c.text);
        c.click();
        EXPECT_EQ(c.read(), c.expected) << c.name;
    }

    const int gems = DataWrapperItem::Gem();
    const int exp = DataWrapperInfo::Exp();
    Listen(ZelMessageType::OnDataChange);
    // No text, no digits, digits with a letter behind them, and a number beyond the 32-bit limit
    // of 2147483647. Experience stands at 9999, so a text read as 0 or only in part would change
    // it.
    for (const char* text : {"", "abc", "12x", "99999999999"}) {
        Type(panel->inputFieldGem, text);
        Type(panel->inputFieldExp, text);
        panel->OnClickSetGem();
        panel->OnClickSetExp();
        EXPECT_EQ(DataWrapperItem::Gem(), gems) << "'" << text << "'";
        EXPECT_EQ(DataWrapperInfo::Exp(), exp) << "'" << text << "'";
    }
    EXPECT_EQ(recorder.Count(ZelMessageType::OnDataChange), 0u) << "nothing announced either";
}

TEST_F(CheatButtonTest, AddTimeMovesTheClockAndAddsTheEnergyOfThoseHoursUpToTheCap) {
    Boot();
    MakePanel();
    // A high cap leaves room for a whole day of energy, so the first step shows the plain gain and
    // the second the cap.
    DataWrapperInfo::SetMaxEnergy(1000);
    DataWrapperItem::SetEnergy(100);
    const int32_t before = TimeManager::UnixTimeNow();
    panel->OnClickAddTime(24);
    EXPECT_EQ(TimeManager::alterTime, 86400);
    EXPECT_EQ(TimeManager::UnixTimeNow(), before + 86400);
    // 24 hours bring 720 energy, which is 30 an hour: 100 + 720 = 820. The next 24 hours would
    // give 1540 and stop at 1000.
    EXPECT_EQ(DataWrapperItem::Energy(), 820);
    panel->OnClickAddTime(24);
    EXPECT_EQ(DataWrapperItem::Energy(), 1000) << "capped";

    const int32_t offset = TimeManager::alterTime;
    // A million hours are 3600000000 seconds, too many for a 32-bit offset in either direction.
    // With the largest int, even the multiplication by 3600 overflows 32 bits, so the range has to
    // be checked in a wider type.
    for (const int hours : {1'000'000, -1'000'000, std::numeric_limits<int>::max()}) {
        panel->OnClickAddTime(hours);
        EXPECT_EQ(TimeManager::alterTime, offset) << hours << " h: the clock would leave its 32-bit range";
    }
    // A refused step must leave the energy alone as well; the negative one would otherwise have
    // taken some away.
    EXPECT_EQ(DataWrapperItem::Energy(), 1000);

    DataWrapperItem::SetEnergy(3);
    panel->OnClickSetFullEnergy();
    EXPECT_EQ(DataWrapperItem::Energy(), 1000);
}

TEST_F(CheatButtonTest, CullingTheSameLayerTwiceRestoresTheCameraLayers) {
    // The names are defined before anything looks them up; both the mask below and the cheat work
    // by layer name.
    engine::LayerMask::Define(8, "Background");
    engine::LayerMask::Define(9, "Cloud");
    engine::LayerMask::Define(10, "Mineral");
    Boot();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    // The panel is never handed this camera; the tag is what marks it as the main one.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    MakePanel();
    const int32_t all =
        engine::LayerMask::GetMask({"Default", "Water", "UI", "Background", "Cloud", "Mineral"});
    panel->OnClickCulling("Cloud");
    // Cloud is layer 9, so only bit 9, worth 512, may leave the mask.
    EXPECT_EQ(camera->cullingMask, all & ~(1 << 9));
    EXPECT_FALSE(camera->Sees(9));
    panel->OnClickCulling("Cloud");
    EXPECT_EQ(camera->cullingMask, all);
    // The panel's own list of layers has to return to its first length too, or repeated clicks
    // would make it grow or shrink.
    EXPECT_EQ(panel->currentMasks.size(), CheatButton::InitialMasks().size());
}

TEST_F(CheatButtonTest, ClearingAnIslandForgetsItsQuestsRecordAndFileButNeverTheCurrentOne) {
    Boot();
    // The quest and dialog of island 1 are there to survive; dl_31 and q3_01 belong to island 3
    // and have to go.
    DataWrapperQuest::CompleteQuest("q1_01");
    DataWrapperTutorialDialog::CompleteDialog("dl_1");
    DataWrapperTutorialDialog::CompleteDialog("dl_31");
    // Entered by hand in both the saved list and the lookup set, which have to agree.
    Data().questsCompleted.push_back("q3_01");
    DataWrapperQuest::GetAllCompleteQuest().insert("q3_01");
    ASSERT_NE(controller->LoadMapData(3, true), nullptr);
    Save();
    controller->SaveMap(3);
    // Saves are written in the background, so the files can only be relied on after this wait.
    controller->WaitForPendingWrites();
    ASSERT_TRUE(engine::DataFolder::Exists("MAP_3.dat"));
    // This name starts with that of the island's save, so a deletion that matched by prefix would
    // take it along.
    ASSERT_TRUE(engine::DataFolder::Write("MAP_3.dat.unreadable", "kept copy"));
    ASSERT_TRUE(engine::DataFolder::Exists("MAP_1.dat"));
    MakePanel();

    Type(panel->inputFieldMapClear, std::to_string(PlayerPrefController::CurrentMap()));
    // The whole record is compared as text, so a change in any saved part would be noticed.
    const auto record = engine::JsonRecord::ToJson(Data());
    panel->OnClearMapData();
    EXPECT_EQ(engine::JsonRecord::ToJson(Data()), record) << "the island being played stays";
    EXPECT_TRUE(engine::DataFolder::Exists("MAP_1.dat"));

    Type(panel->inputFieldMapClear, "3");
    panel->OnClearMapData();
    EXPECT_EQ(Data().questsCompleted, std::vector<std::string>{"q1_01"});
    EXPECT_FALSE(DataWrapperQuest::IsQuestCompleted("q3_01"));
    // dl_31 goes because the quest row of island 3 names it; dialogs are saved in one list for all
    // islands.
    EXPECT_EQ(Data().dialogs, std::vector<std::string>{"dl_1"});
    EXPECT_EQ(Data().maps.Find(3), nullptr);
    EXPECT_FALSE(engine::DataFolder::Exists("MAP_3.dat"));
    EXPECT_TRUE(engine::DataFolder::Exists("MAP_3.dat.unreadable"))
        << "a kept copy of an unreadable save stays";
    EXPECT_TRUE(engine::DataFolder::Exists("MAP_1.dat"));
    EXPECT_TRUE(controller->shouldSave);
}

TEST_F(CheatButtonTest, DisablingTutorialsRecordsTheFirstOneAndDropsTheTutorialSnapshot) {
    Boot();
    MakePanel();
    PlayerPrefController::SetSkipTutorial(false);
    // Both snapshots get some content so that their clearing can be seen.
    controller->gameDataBackUp = "snapshot";
    controller->mapDataBackUp = "island snapshot";
    DataWrapperTutorialDialog::SetPlayingTutorial(true);
    Listen(ZelMessageType::OnSkipTutorial);

    // The second call must not record the tutorial again, yet it announces the skip again, hence
    // one entry and two messages below.
    panel->DisableTut();
    panel->DisableTut();
    EXPECT_TRUE(PlayerPrefController::SkipTutorial());
    EXPECT_EQ(Data().tutorials, std::vector<std::string>{CheatButton::FIRST_TUTORIAL}) << "once";
    EXPECT_TRUE(controller->gameDataBackUp.empty());
    EXPECT_TRUE(controller->mapDataBackUp.empty());
    EXPECT_FALSE(Data().isPlayingTutorial);
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSkipTutorial), 2u);
    EXPECT_TRUE(controller->shouldSave);

    panel->EnableTut();
    EXPECT_FALSE(PlayerPrefController::SkipTutorial());
    // Undoes what DisableTut() left behind, so that the checks below see only the work of
    // DisableTutSplash().
    Data().tutorials.clear();
    controller->shouldSave = false;
    panel->DisableTutSplash();
    EXPECT_TRUE(PlayerPrefController::SkipTutorial());
    EXPECT_EQ(Data().tutorials, std::vector<std::string>{CheatButton::FIRST_TUTORIAL});
    EXPECT_FALSE(controller->shouldSave) << "nothing marked for saving";
}

TEST_F(CheatButtonTest, DisablingTutorialsAbandonsTheRunningTutorial) {
    Boot();
    MakePanel();
    // The controller is not passed to the panel, which has to find it by itself.
    auto* tutorials = engine::GameObject::Create("Tutorials")->AddComponent<RunningTutorials>();
    Frames(1);
    tutorials->Run("tt_energy");
    ASSERT_TRUE(tutorials->IsTutorialRunning());
    panel->DisableTut();
    EXPECT_FALSE(tutorials->IsTutorialRunning());
}

// An ad provider whose interstitial is ready or not as the test says.
class TestAdsProvider : public engine::Component, public IAdsInterface {
public:
    bool interstitialReady = false;
    bool IsVideoRewardAdsReady() override { return false; }
    void LoadRewardedVideo() override {}
    void ShowVideoAds(std::function<void()>, std::function<void()>) override {}
    bool IsInterstitialAdsReady() override { return interstitialReady; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

TEST_F(CheatButtonTest, TestAdsLogsWhetherAnyProviderHasAnInterstitialReady) {
    Boot();
    MakePanel();
    // Without a controller the cheat has to log False and not fail.
    panel->OnClickTestAds();
    EXPECT_TRUE(log.Contains("isInterstitialAdsReady: False")) << "no ad controller";

    auto* adsObject = engine::GameObject::Create("AdsController");
    // The providers are created before the controller, which has collected them from its children
    // by the time AddComponent returns. The child without a provider is left out, hence a size of
    // 2.
    auto* first = engine::GameObject::Create("first", adsObject)->AddComponent<TestAdsProvider>();
    auto* second = engine::GameObject::Create("second", adsObject)->AddComponent<TestAdsProvider>();
    engine::GameObject::Create("no provider", adsObject);
    adsObject->AddComponent<AdsController>();
    ASSERT_EQ(AdsController::Instance()->adsController.size(), 2u);
    (void)first;
    // Only the second provider is ready, so asking just the first would give the wrong answer.
    second->interstitialReady = true;
    panel->OnClickTestAds();
    EXPECT_TRUE(log.Contains("isInterstitialAdsReady: True"));
    // Removes the only provider that was ready; the controller must not go by its last answer.
    engine::GameObject::Destroy(second->gameObject());
    Frames(1);
    EXPECT_FALSE(AdsController::Instance()->IsInterstitialAdsReady()) << "a destroyed provider is skipped";
}

} // namespace
