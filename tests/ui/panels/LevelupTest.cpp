// The level-up popup: its unlock rows (at most six, buildings first, the second island last), the 2 s lock
// and the close on a release, the HUD, quest list and dialog it covers and gives back, and the pre-order
// trigger after the close.
#include "InterfaceFixture.h"
#include "core/container/Message.h"
#include "core/text/GameUtils.h"
#include "data/save/PlayerPrefController.h"
#include "engine/input/InputSimulator.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/DialogController.h"
#include "progression/quests/QuestPanel.h"
#include "ui/panels/LevelupUI.h"

#include <string>
#include <vector>

using namespace game;

namespace {

// Builds a bare popup out of nodes made in code, then plays a level-up the way the game does: the
// level is stored, OnLevelUp goes out on the bus, and simulated touches and counted seconds carry
// the popup to its close. The fixture fills the config sheets and registers the templates before
// Boot and LoadIsland, so each test starts with the popup present but not open. The tests read the
// result from active flags, texts, canvas alphas and recorded messages. The waits are tied to the
// popup's timing, so a change to its lock or scale times means changing them too.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

class LevelupTest : public testsupport::InterfaceFixture {
protected:
    LevelupTest() {
        // Level 3 unlocks three buildings, two shown tools (and one not shown) and three materials: eight
        // rows' worth; island 2 opens at level 3 too.
        sheets["ConfigBuildings"] = R"([
            {"id":"b_02","level":1,"baseEnergy":100},
            {"id":"b_20","level":1,"unlockLevel":3},{"id":"b_21","level":1,"unlockLevel":3},
            {"id":"b_21","level":2,"unlockLevel":4},{"id":"b_22","level":2,"unlockLevel":3}])";
        sheets["ConfigTools"] = R"([
            {"id":"t_30","unlockLevel":3,"showOnLevelUp":true,"requirements":[]},
            {"id":"t_31","unlockLevel":3,"showOnLevelUp":true,"requirements":[]},
            {"id":"t_32","unlockLevel":3,"showOnLevelUp":false,"requirements":[]}])";
        // m_08 unlocks at level 5 and stays out of the lists for levels 3 and 4, which shows that
        // a list holds what unlocks exactly at its level.
        sheets["ConfigMaterials"] = R"([{"id":"m_05","unlockLevel":3},{"id":"m_06","unlockLevel":3},
            {"id":"m_07","unlockLevel":3},{"id":"m_08","unlockLevel":5}])";
        sheets["ConfigMapDatas"] = R"([{"mapId":1},{"mapId":2,"unlockLevel":3},{"mapId":3},{"mapId":4},
            {"mapId":5},{"mapId":10}])";
        engine.RegisterTemplate("LevelupUI", [](engine::GameObject* parent) {
            auto* root = Node("LevelupUI", parent);
            auto* popup = root->AddComponent<LevelupUI>();
            auto* frame = Node("Popup", root);
            // The frame starts at zero size, the state a scale-in grows from.
            frame->transform().SetLocalScale(0);
            popup->popup = frame;
            popup->textLevel = Node("TextLevel", frame)->AddComponent<engine::Text>();
            popup->unlockPanel = Node("UnlockPanel", frame);
            // Rows are made by template name, so this string must match the one registered below.
            popup->unlockItemElementTemplate = ObjectTemplate{"UnlockItemElement"};
            return root;
        });
        engine.RegisterTemplate("UnlockItemElement", [](engine::GameObject* parent) {
            auto* row = Node("UnlockItemElement", parent);
            auto* element = row->AddComponent<UnlockItemElement>();
            element->textName = Node("Name", row)->AddComponent<engine::Text>();
            element->imageItem = Node("Icon", row)->AddComponent<engine::Image>();
            return row;
        });
        Boot();
        // The callback adds what the popup covers: a quest list whose alpha can be read, and a
        // dialog that starts inactive so that a test has to put it on screen itself.
        LoadIsland({LevelupUI::TemplateOf("LevelupUI")}, {LevelupUI::TemplateOf("LevelupUI")}, [this] {
            auto* list = Node("QuestPanel", nullptr);
            quests = list->AddComponent<QuestPanel>();
            quests->canvasGroup = list->AddComponent<engine::CanvasGroup>();
            auto* dialogs = Node("DialogController", nullptr)->AddComponent<DialogController>();
            dialogs->popup = Node("DialogPopup", dialogs->gameObject());
            dialogs->popup.Get()->SetActive(false);
        });
        Listen(ZelMessageType::OnPreOrderPack);
    }

    LevelupUI* Popup() { return LevelupUI::ExistingInstance(); }
    // The null check comes first, so a popup that does not exist counts as closed.
    bool IsOpen() { return Popup() != nullptr && Popup()->gameObject()->activeSelf(); }
    // The message carries no level, so the new one must be stored before it is sent for listeners
    // to read it.
    void LevelUpTo(int level) {
        DataWrapperInfo::SetLevel(level);
        bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    }
    // Press and release each get a frame of their own. A tap therefore adds two frames to the
    // times counted in the tests.
    void Tap() {
        engine::InputSimulator::TouchDown({270, 480});
        Frames(1);
        engine::InputSimulator::TouchUp({270, 480});
        Frames(1);
    }
    // Skips inactive rows, because the panel can keep rows that are put away. The names come in
    // child order, which the front and back checks rely on.
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (const auto& row : Popup()->unlockPanel.Get()->children())
            if (row->activeSelf())
                names.push_back(row->GetComponent<UnlockItemElement>()->textName.Get()->text);
        return names;
    }

    QuestPanel* quests = nullptr;
};

// Level 3 yields nine entries but the panel shows six, so m_05 is the last visible row and m_06,
// m_07 and island_2 drop off the end.
TEST_F(LevelupTest, TheListPutsBuildingsFirstThenItemsThenTheSecondIslandAndShowsSixRows) {
    const std::vector<std::string> expected = {"b_20x1", "b_21x1", "b_22x2", "t_30",    "t_31",
                                               "m_05",   "m_06",   "m_07",   "island_2"};
    EXPECT_EQ(LevelupUI::UnlockList(3), expected);
    // b_21 has two sheet rows: its level 1 belongs to player level 3 and its level 2 to player
    // level 4, hence the x2 here.
    EXPECT_EQ(LevelupUI::UnlockList(4), std::vector<std::string>{"b_21x2"});
    EXPECT_EQ(UnlockItemElement::UnlockName("b_22x2"), GameUtils::GetTranslateText("name_b_22") + " lv2");
    EXPECT_EQ(UnlockItemElement::UnlockName("t_30"), GameUtils::GetTranslateText("name_t_30"));

    ASSERT_NE(Popup(), nullptr) << "preloaded: it exists before any level-up";
    LevelUpTo(3);
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(static_cast<std::string>(Popup()->textLevel.Get()->text), "3");
    const std::vector<std::string> names = ShownNames();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), UnlockItemElement::UnlockName("b_20x1"));
    EXPECT_EQ(names.back(), UnlockItemElement::UnlockName("m_05"));
}

TEST_F(LevelupTest, ATapClosesOnlyAfterTheTwoSecondLockAndThePopupGivesBackWhatItCovered) {
    Hud().canvasGroup.Get()->alpha = 1;
    // Nothing in these sheets unlocks at level 2, so this also shows that the popup opens with an
    // empty list.
    LevelUpTo(2);
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(Hud().canvasGroup.Get()->alpha, 0) << "the HUD is hidden at once";
    Seconds(0.3);
    Tap();
    EXPECT_TRUE(IsOpen()) << "a tap during the scale-in does nothing";
    Seconds(1.2); // 1.5 s after opening
    Tap();
    // 0.6 s is long enough for a close to finish, so an accepted tap would show here. It also
    // passes the 2 s mark, which proves that the end of the lock does not close the popup by
    // itself.
    Seconds(0.6);
    EXPECT_TRUE(IsOpen()) << "a tap 1.5 s after opening does nothing";
    EXPECT_NEAR(quests->canvasGroup.Get()->alpha, 0, 1e-4) << "the quest list faded out";
    Seconds(0.4); // 2.5 s after opening
    Tap();
    EXPECT_TRUE(IsOpen()) << "the frame scales out first";
    Seconds(0.6);
    EXPECT_FALSE(IsOpen()) << "a tap at 2.5 s closes it";
    EXPECT_EQ(Hud().canvasGroup.Get()->alpha, 1);
    // The HUD is back in full as soon as the popup is gone, while the quest list fades in and
    // needs this extra time.
    Seconds(0.3);
    EXPECT_NEAR(quests->canvasGroup.Get()->alpha, 1, 1e-4);
    for (const auto& row : Popup()->unlockPanel.Get()->children())
        EXPECT_FALSE(row->activeSelf()) << "rows are put away on closing";
}

TEST_F(LevelupTest, ADialogOnScreenStepsAsideAndComesBackAfterTheClose) {
    engine::GameObject* dialog = DialogController::Instance()->popup.Get();
    dialog->SetActive(true);
    LevelUpTo(2);
    EXPECT_FALSE(dialog->activeSelf());
    // Just past the 2 s lock, so the next tap counts.
    Seconds(2.1);
    Tap();
    Seconds(0.6);
    ASSERT_FALSE(IsOpen());
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FALSE(Popup()->onClose) << "the close callback runs once and is cleared";
}

TEST_F(LevelupTest, APreOrderPlayerReachingLevelFourGetsThePreOrderGiftAfterTheClose) {
    struct Case {
        int level;
        int preorder;
        std::size_t messages;
    };
    // The gift needs both the flag and level 4 itself: level 4 without the flag and level 5 with
    // it send nothing.
    for (const Case c : {Case{4, 1, 1}, Case{4, 0, 0}, Case{5, 1, 0}}) {
        // The cases share one fixture, so messages from the case before must not be counted again.
        recorder.received.clear();
        PlayerPrefController::SetisPreorderUser(c.preorder);
        LevelUpTo(c.level);
        Seconds(2.1);
        EXPECT_EQ(recorder.Count(ZelMessageType::OnPreOrderPack), 0u) << "nothing while it is open";
        Tap();
        Seconds(0.6);
        // The next case needs a closed popup to start from, so a failed close ends the test here.
        ASSERT_FALSE(IsOpen());
        EXPECT_EQ(recorder.Count(ZelMessageType::OnPreOrderPack), c.messages)
            << "level " << c.level << ", pre-order " << c.preorder;
    }
}

} // namespace
