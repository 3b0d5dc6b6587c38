// The island list on the shipped islands: card states by level, previous island, Franklin and content, the
// marker of the current island, the red dot, the ad gate before travel, and the island-complete popup.
#include "IslandFixture.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/GameData.h"
#include "data/save/PlayerPrefController.h"
#include "data/save/SaveFile.h"
#include "engine/input/InputSimulator.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/RemoteContent.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/panels/RemoveAdPanel.h"
#include "progression/DialogController.h"
#include "progression/islands/MapCompletePanel.h"
#include "progression/islands/MapPopup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace game;

namespace {

// Plays the island list, its cards and the completion popup on a running island 1, the way a
// player meets them. A test calls Ready once, changes level, quests or stored values, then calls
// Open, which makes the cards refresh, and reads the result through Card. Taps go through
// simulated touches where a dead button must stay dead. The scene load and the ad step are static
// hooks on MapElement, so a test that travels replaces them before the tap and reads the asked
// scenes from `loads`.
class IslandListTest : public testsupport::IslandFixture {
protected:
    // Both hooks are static and outlive the fixture, so they are cleared here; otherwise the next
    // test in the process would travel through this one's recorder or ad step.
    ~IslandListTest() override {
        MapElement::SetSceneLoad(nullptr);
        MapElement::SetAdStepSource(nullptr);
    }

    // Island 1 at `level`, `completed` the main quests done; `beforeIsland` may set more.
    void Ready(int level, std::vector<std::string> completed = {},
               const std::function<void()>& beforeIsland = {}) {
        // The test's own callback runs last, so it can override the level and the quests set
        // before it.
        RunToIsland([&](MapState&) {
            DataWrapperInfo::SetLevel(level);
            DataWrapperQuest::ReplaceCompletedQuests(completed);
            if (beforeIsland) beforeIsland();
        });
        engine.RunSeconds(2);
    }
    // Opens the list (every card refreshes) and lets the opening finish.
    MapPopup& Open() {
        MapPopup* list = MapPopup::Instance();
        EXPECT_NE(list, nullptr);
        // A list left open by an earlier round is hidden for one frame, so that Show is a new
        // opening and the cards read the values changed since.
        if (list->gameObject()->activeSelf()) {
            list->gameObject()->SetActive(false);
            Frames(1);
        }
        list->Show();
        engine.RunSeconds(0.6);
        return *list;
    }
    // Looks the card up by its mapId, not by its place in the list, and skips empty references. A
    // missing id throws, which stops the test with the island's number in the message.
    static MapElement& Card(int id) {
        for (const auto& entry : MapPopup::Instance()->elements)
            if (entry.Get() != nullptr && entry->mapId == id) return *entry.Get();
        throw std::runtime_error("no card for island " + std::to_string(id));
    }
    static bool GoLive(const MapElement& card) { return card.GoButton()->IsInteractable(); }
    static bool Shown(const engine::WeakRef<engine::Text>& text) { return text->gameObject()->activeSelf(); }
    // The red channel stands for the whole tint: 1 is an untinted card, less is a greyed one.
    static float Grey(const MapElement& card) { return card.bg->color.r; }
    // A finger on the middle of an interface element.
    void TapUi(engine::GameObject* element) {
        // Corners 0 and 2 are diagonal, so half their sum is the centre. Press and release fall in
        // separate frames, and the button's own handling decides whether the tap counts.
        const auto corners = engine::RectTransform::Of(element).GetWorldCorners();
        const engine::Vector2 point = ((corners[0] + corners[2]) * 0.5f).XY();
        engine::InputSimulator::TouchDown(point);
        Frames(1);
        engine::InputSimulator::TouchUp(point);
        Frames(1);
    }
    // Records the scenes the travel asks for in place of loading them.
    void LoadsAsked() {
        loads = std::make_shared<std::vector<std::string>>();
        // The hook keeps its own share of the vector, so it stays valid whatever happens to the
        // member. A test that starts over must clear this vector, not replace it.
        auto record = loads;
        MapElement::SetSceneLoad([record](const std::string& scene) { record->push_back(scene); });
    }
    // Null until LoadsAsked has run.
    std::shared_ptr<std::vector<std::string>> loads;
};

TEST_F(IslandListTest, LockedCardsSayWhyByLevelThenByThePreviousIsland) {
    struct Case {
        int level;
        std::vector<std::string> completed;
        std::string text; // of island 3's card
        bool unlocked;
    };
    // The first two rows each miss one condition: level 4 with the quest done names level 14, and
    // level 14 without the quest names the previous island. The third row meets both.
    const std::vector<Case> cases{
        {4, {"q_2_12"}, GameUtils::GetTranslateText("unlock_at_level", {"14"}), false},
        {14, {}, GameUtils::GetTranslateText("des_lock_map_3"), false},
        {14, {"q_2_12"}, "", true},
    };
    Ready(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        DataWrapperInfo::SetLevel(c.level);
        DataWrapperQuest::ReplaceCompletedQuests(c.completed);
        Open();
        MapElement& third = Card(3);
        EXPECT_EQ(third.IsMapUnlocked(), c.unlocked);
        // An unlocked card has no lock text to compare; the checks below describe the locked look
        // only.
        if (c.unlocked) continue;
        EXPECT_EQ(third.textUnlock->text.get(), c.text);
        EXPECT_TRUE(Shown(third.textUnlock));
        EXPECT_FALSE(GoLive(third));
        EXPECT_FALSE(third.herePanel->activeSelf());
        EXPECT_FLOAT_EQ(Grey(third), MapElement::LOCKED_GREY);
        EXPECT_FLOAT_EQ(third.icon->color.a, 1);
        EXPECT_EQ(third.textName->text.get(), GameUtils::GetTranslateText("name_island_3"));
    }
}

TEST_F(IslandListTest, IslandFiveStaysLockedUntilFranklinJoins) {
    // Level and quest are both in place, so the missing character is the only thing left that can
    // hold the card.
    Ready(40, {"q4_03"});
    Open();
    EXPECT_FALSE(Card(5).IsMapUnlocked()) << "far past its level";
    EXPECT_FALSE(GoLive(Card(5)));
    DataWrapperCharacter::UnlockCharacter(static_cast<int>(CharacterName::Franklin));
    // Asked again without reopening the list: the answer follows the character at once.
    EXPECT_TRUE(Card(5).IsMapUnlocked());
}

TEST_F(IslandListTest, ContentArrivingTurnsTheWaitingCardWhiteWithoutReopening) {
    // Cache and delay are set before the island starts, so island 3's content cannot already be
    // there when the list opens.
    engine::RemoteContent::Current().ClearCache();
    engine::RemoteContent::Current().SetDownloadDelay(20);
    Ready(14, {"q1_10", "q_2_12"});
    MapPopup& list = Open();
    EXPECT_TRUE(Card(2).IsAssetDownloaded) << "island 2 ships with the game";
    EXPECT_FLOAT_EQ(Grey(Card(2)), 1);
    EXPECT_TRUE(GoLive(Card(2)));

    MapElement& third = Card(3);
    EXPECT_FALSE(third.IsAssetDownloaded);
    EXPECT_EQ(third.textUnlock->text.get(), GameUtils::GetTranslateText("Downloading resources"));
    EXPECT_FLOAT_EQ(Grey(third), 142.0f / 255.0f);
    EXPECT_FALSE(GoLive(third));

    // 25 s outlasts the whole 20-s delay, even if the download began only with the opening.
    engine.RunSeconds(25);
    ASSERT_TRUE(list.gameObject()->activeSelf()) << "still the same opening";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bundle_Map_3"), 1);
    EXPECT_TRUE(third.IsAssetDownloaded);
    EXPECT_FLOAT_EQ(Grey(third), 1);
    EXPECT_FALSE(Shown(third.textUnlock));
    EXPECT_TRUE(GoLive(third));
}

TEST_F(IslandListTest, TheCurrentIslandsCardShowsItsMarkerAndItsGoTakesNoTap) {
    Ready(8, {"q1_10"});
    LoadsAsked();
    Open();
    MapElement& first = Card(1);
    EXPECT_TRUE(first.herePanel->activeSelf());
    EXPECT_FALSE(Card(2).herePanel->activeSelf());
    EXPECT_FALSE(GoLive(first));
    EXPECT_TRUE(GoLive(Card(2)));
    // A real touch, since calling the click handler directly would pass by the disabled button
    // that this test is about.
    TapUi(first.GoButton()->gameObject());
    EXPECT_TRUE(loads->empty());
    EXPECT_EQ(PlayerPrefController::CurrentMap(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("enter_island_1", 0), 0) << "no travel recorded";
}

TEST_F(IslandListTest, TheRedDotLightsSixHoursAfterTheBuildingsLastCollection) {
    Ready(8, {"q1_10"});
    // Read after Ready, so its seconds do not eat into the ten-second margin of the first row.
    const int32_t now = TimeManager::UnixTimeNow();
    struct Case {
        std::string building;
        int unlock;
        int32_t collected;
        bool lit;
    };
    // The limit is 6 * 3600 = 21600 s. The first row starts 10 s short of it and must stay short
    // while the list opens; the second is exactly on it, and passing time only carries it further.
    // The last row has no building on the card, so the stored values, old as they are, must not
    // count.
    const std::vector<Case> cases{
        {"b_99", 1, now - 21590, false}, // the list's openings take a few seconds of the clock
        {"b_99", 1, now - 21600, true},
        {"b_99", 0, now - 30000, false}, // never produced
        {"", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building + " collected " + std::to_string(now - c.collected) + " s ago");
        engine::PlayerPrefs::SetInt("b_99Unlock", c.unlock);
        engine::PlayerPrefs::SetInt("b_99TimeStampCollect", c.collected);
        // Set before Open, because the dot is refreshed by the opening.
        Card(2).buildingID = c.building;
        Open();
        EXPECT_EQ(Card(2).CanClaim(), c.lit);
        EXPECT_EQ(Card(2).notiHiddenQuest->activeSelf(), c.lit);
    }
}

TEST_F(IslandListTest, TheAdGateLoadsTheIslandWithTheAdOrOnlyAfterTheOfferCloses) {
    Ready(8, {"q1_10"});
    LoadsAsked();
    MapElement::SetAdStepSource([] { return MapElement::AdStep::Interstitial; });
    Open();
    TapUi(Card(2).GoButton()->gameObject());
    EXPECT_EQ(*loads, std::vector<std::string>{"MAP_2"}) << "at once, beside the ad";
    // With the travel under way every Go is dead, so a second tap cannot ask for another scene.
    for (const auto& entry : MapPopup::Instance()->elements)
        EXPECT_FALSE(GoLive(*entry.Get())) << "island " << entry->mapId;
    // The load was only recorded, so these values were switched by the travel itself, before any
    // new scene came up.
    EXPECT_EQ(PlayerPrefController::CurrentMap(), 2);
    ASSERT_NE(DataWrapperInfo::CurrentMap(), nullptr);
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->id, 2);
    // Floats near today's Unix seconds, between 2^30 and 2^31, lie 128 apart, so the tolerance is
    // two such steps.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("enter_island_2", 0),
                static_cast<float>(TimeManager::UnixTimeNow()),
                256.0f); // a float of Unix seconds

    loads->clear();
    // Back on island 1, so that island 2 is again a destination and not the current island.
    PlayerPrefController::SetCurrentMap(1);
    MapElement::SetAdStepSource([] { return MapElement::AdStep::RemoveAdOffer; });
    Open();
    Card(2).OnClickGo();
    engine.RunSeconds(1);
    EXPECT_TRUE(loads->empty()) << "the offer comes first";
    RemoveAdPanel* offer = RemoveAdPanel::ExistingInstance();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->gameObject()->activeSelf());
    // The travel is expected only after both steps, the close and then the OK of the notice.
    offer->OnClickClose();
    offer->OnClickOkNoti();
    engine.RunSeconds(1);
    EXPECT_EQ(*loads, std::vector<std::string>{"MAP_2"});
}

TEST_F(IslandListTest, TheCompletionDurationCountsHoursThenDays) {
    struct Case {
        int64_t elapsed;
        const char* text;
    };
    // Hours are rounded down but never below 1, so 0, 1800 and -5 all give 1h, and 86399 s is
    // still 23h. 50 hours are 180000 s: two days of 86400 leave 7200 s, hence 2d 2h.
    for (const Case& c : {Case{0, "1h"}, Case{1800, "1h"}, Case{86399, "23h"}, Case{86400, "1d 0h"},
                          Case{50 * 3600, "2d 2h"}, Case{-5, "1h"}})
        EXPECT_EQ(MapCompletePanel::DurationText(c.elapsed), c.text) << c.elapsed;
}

TEST_F(IslandListTest, TheCompletionClaimGrantsOnceKeepsItAndStartsTheClosingDialog) {
    Ready(8);
    // Half an hour of play, which the text below shows as the minimum of 1h.
    DataWrapperMap::SetMapInitTimeStamp(1, TimeManager::UnixTimeNow() - 1800);
    IMapCompletePanel* slot = IMapCompletePanel::Slot().Get();
    ASSERT_NE(slot, nullptr) << "the panel answers the quest line from the island's start";
    slot->Show();
    engine.RunSeconds(0.6);
    MapCompletePanel* panel = MapCompletePanel::ExistingInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(
        panel->textTimeComplete->text.get(),
        GameUtils::GetTranslateText("complete_island", {GameUtils::GetTranslateText("name_island_1"), "1h"}));
    ASSERT_TRUE(panel->rewardGroups[0]->activeSelf());
    EXPECT_EQ(panel->textsQuantity[0]->text.get(), "10");
    EXPECT_FALSE(panel->rewardGroups[1]->activeSelf());

    const int before = DataWrapperItem::GetItem("ss_001");
    engine::GameObject* claim = panel->popup->FindChild("ButtonClaim");
    ASSERT_NE(claim, nullptr);
    TapUi(claim);
    // If the closing panel still took taps, the count would be before + 20.
    TapUi(claim); // during the close
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), before + 10);
    engine.RunSeconds(1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), before + 10);
    EXPECT_TRUE(DialogController::Instance()->IsDialogShowing() ||
                DataWrapperTutorialDialog::HasDialogPlayed("dl_map_1"))
        << "the island's closing dialog starts";

    // What a restart reads: the save written when the game goes to the background.
    auto* data = ManagerContainer::FindManager<DataController>();
    ASSERT_TRUE(data->CheckSaveData(true));
    // The write may still be pending when CheckSaveData returns; the file is read only after it
    // has finished.
    data->WaitForPendingWrites();
    std::ifstream in(folder.path() / "data.dat", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto json = SaveFile::Decode(bytes.str());
    ASSERT_TRUE(json);
    const auto saved = engine::JsonRecord::FromJson<GameData>(*json);
    ASSERT_TRUE(saved);
    // Summed over the list, so an entry stored twice would show up as too many.
    int kept = 0;
    for (const CountObject& item : saved->inventory)
        if (item.id == "ss_001") kept += item.count;
    EXPECT_EQ(kept, before + 10);
}

} // namespace
