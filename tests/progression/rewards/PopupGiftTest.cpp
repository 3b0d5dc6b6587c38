// The shared reward popup: when a claim is taken, that the items are granted exactly once (claim, pause or
// the popup going away), the row pool and the box variants; and the box preview.
#include "progression/rewards/PopupGift.h"
#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "data/AccessorFixture.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Application.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "progression/rewards/PopupGiftElement.h"
#include "progression/rewards/PopupGiftInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// The row template is registered under this name and the popup asks for its rows by it, so both
// places have to use the same string.
constexpr const char* kRow = "TestGiftRow";

// Each node gets a rect of a fixed size, so that the UI components added to it have an area to
// work with.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go).SetSizeDelta({100, 100});
    return go;
}

// Called by the engine whenever the popup needs another row, so everything a row refers to must be
// created and wired here: its icon, its name and its quantity text.
engine::GameObject* BuildRow(engine::GameObject* parent) {
    auto* go = Node("Row", parent);
    auto* row = go->AddComponent<PopupGiftElement>();
    row->icon = Node("Icon", go)->AddComponent<engine::Image>();
    row->textName = Node("Name", go)->AddComponent<engine::Text>();
    row->textQuantity = Node("Quantity", go)->AddComponent<engine::Text>();
    return go;
}

class PopupGiftTest : public testsupport::AccessorFixture {
protected:
    // The audio manager and the sprite controller are put in place before Boot. The row template
    // comes after it, and still ahead of the first popup, which needs it to build rows.
    void SetUp() override {
        audio = std::make_shared<AudioManager>();
        lastGroup = {audio, std::make_shared<SpriteController>()};
        Boot();
        engine.RegisterTemplate(kRow, BuildRow);
        openClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Audio/gift_open.wav", 1});
        rewardClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Audio/gift_reward.wav", 1});
    }

    // A hidden popup with four box variants, as a panel's template holds it.
    PopupGift* MakePopup(bool clickNormal) {
        auto* view = Node("PopupGift", nullptr);
        auto* popup = view->AddComponent<PopupGift>();
        popup->clickNormal = clickNormal;
        popup->elementHolder = Node("Holder", view);
        // The popup holds no finished row, just the template name, and makes as many rows as a
        // gift has items.
        popup->elementTemplate = ObjectTemplate{kRow};
        popup->congratulationPanel = Node("Congratulation", view);
        popup->continueText = Node("Continue", view);
        popup->title = Node("Title", view)->AddComponent<engine::Text>();
        auto* group = Node("BoxGroup", view);
        popup->boxGroup = group;
        // The position under the group is the variant number, so the valid boxes here are 0 to 3.
        // They start hidden because Init has to choose the one to show.
        for (int k = 0; k < 4; ++k) {
            auto* box = Node("Box", group);
            box->AddComponent<engine::SkeletonGraphic>();
            box->AddComponent<UISkeletonAnimationController>();
            box->SetActive(false);
        }
        popup->openClip = openClip;
        popup->rewardClip = rewardClip;
        // Counts how often the popup hands control back to its panel, which must happen once for
        // each claim.
        popup->OnClickContinue = [this] { ++continued; };
        // The popup is left hidden, since showing it is part of what Init does.
        view->SetActive(false);
        return popup;
    }

    // Touch down and touch up each get a frame of their own, because input is seen per frame and
    // both in one frame might not read as a press. A press therefore also moves the clock on by
    // two frames.
    void Press() {
        engine::InputSimulator::TouchDown({10, 10});
        Frames(1);
        engine::InputSimulator::TouchUp({10, 10});
        Frames(1);
    }
    void Seconds(double s) { engine.RunSeconds(s); }
    // Starts are counted by clip address over the whole test, so a test with two claims sees the
    // sum of both.
    int RewardSounds() const { return engine::AudioSystem::Current().CountStarts(rewardClip->address); }

    // Two kinds of reward in one gift: m_01 lands in the item counts, while ss_001 is read through
    // Gem, so both paths are checked by a single claim.
    const std::vector<CountObject> gift = {{"m_01", 3}, {"ss_001", 5}};
    std::shared_ptr<AudioManager> audio;
    engine::AudioClipPtr openClip;
    engine::AudioClipPtr rewardClip;
    int continued = 0;
};

TEST_F(PopupGiftTest, APressBeforeTheThirdSecondDoesNothingAndTheFirstAfterItGrantsAndCloses) {
    PopupGift* popup = MakePopup(false);
    // Gems are compared with the amount at the start, so the test does not depend on what a new
    // player owns.
    const int gems = DataWrapperItem::Gem();
    popup->Init(gift, 3, "cave_quest", "Ingame");
    ASSERT_TRUE(popup->IsShown());
    // The two frames of the press still end before 3 s, so it falls inside the waiting time. The
    // further 0.2 s puts the next press just past it.
    Seconds(2.9);
    Press();
    EXPECT_TRUE(popup->IsShown()) << "a press at 2.9 s is ignored";
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0);
    EXPECT_EQ(continued, 0);
    Seconds(0.2);
    Press();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 5);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(RewardSounds(), 1);
    EXPECT_TRUE(popup->hasRewarded);
    // Written at once: the files read back hold the items.
    controller->WaitForPendingWrites();
    // The claim must have saved by itself: nothing here asks for a save, and the reload has to
    // find the same items.
    ExpectReloadGivesSameState();
}

TEST_F(PopupGiftTest, TheClaimButtonAndThePressEachClaimOnlyInTheirOwnMode) {
    for (const bool clickNormal : {false, true}) {
        SCOPED_TRACE(clickNormal ? "claim button mode" : "press mode");
        PopupGift* popup = MakePopup(clickNormal);
        // Read again in each pass because the grant of the first mode stays: the count goes from 0
        // to 3 and then from 3 to 6.
        const int before = DataWrapperItem::GetItem("m_01");
        popup->Init(gift, 0, "daily_quest", "Ingame");
        // Past the waiting time, so when the first attempt is refused the reason is the mode and
        // not the clock.
        Seconds(3.2);
        // The entry point of the other mode is tried first. If both were accepted, one tap on the
        // claim button could count as a press as well.
        if (clickNormal)
            Press();
        else
            popup->OnClickClaim();
        EXPECT_TRUE(popup->IsShown()) << "the other entry point does nothing";
        EXPECT_EQ(DataWrapperItem::GetItem("m_01"), before);
        if (clickNormal)
            popup->OnClickClaim();
        else
            Press();
        EXPECT_FALSE(popup->IsShown());
        EXPECT_EQ(DataWrapperItem::GetItem("m_01"), before + 3);
    }
}

TEST_F(PopupGiftTest, APauseOrAHiddenPopupGrantsOnceAndTheClaimThenOnlyCloses) {
    PopupGift* popup = MakePopup(false);
    popup->Init(gift, 1, "salvage_craft", "Ingame");
    // Well inside the 3 s wait. A pause may be the last thing the game sees before it is closed,
    // so the grant must not wait for the moment a claim would be allowed.
    Seconds(1);
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3) << "granted on the pause";
    EXPECT_TRUE(popup->IsShown()) << "the popup stays open";
    controller->WaitForPendingWrites();
    // The grant of a pause must be on disk as well, since the process may end without coming back.
    ExpectReloadGivesSameState();
    // A second pause with the same gift still open must find it already granted, or leaving the
    // game repeatedly would multiply the items.
    engine.SetPaused(true);
    engine.SetPaused(false);
    // Brings the total to 3.5 s, so the press is accepted. It closes the popup and calls the
    // panel, but the grant and its sound are skipped.
    Seconds(2.5);
    Press();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3) << "granted once";
    EXPECT_EQ(RewardSounds(), 0) << "no reward sound after a pause";
    EXPECT_EQ(continued, 1);

    // Its panel closed before the claim: the items are not lost.
    popup->Init(gift, 1, "trade_boat_box_1", "Ingame");
    Seconds(1);
    // Hiding the popup grants the gift too. The count goes from 3 to 6, which also shows that Init
    // on the same popup starts with a new, ungranted gift.
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 6);
    // Shown again without a new Init, the popup still remembers the grant, so a press after the
    // wait must leave the count at 6.
    popup->gameObject()->SetActive(true);
    Seconds(3);
    Press();
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 6);
}

TEST_F(PopupGiftTest, RowsArePooledAndTheBoxOpensOntoTheCongratulation) {
    PopupGift* popup = MakePopup(false);
    const std::vector<CountObject> five = {{"m_01", 1}, {"m_02", 2}, {"m_03", 3}, {"m_04", 4}, {"m_05", 5}};
    popup->Init(five, 2, "trade_boat_box_2", "Ingame");
    // The first gift is shown and claimed in full, so the second one meets a pool of five rows
    // that have been used.
    Seconds(3.5);
    Press();
    popup->Init({{"m_01", 7}, {"m_02", 8}, {"m_03", 9}}, 2, "trade_boat_box_2", "Ingame");
    ASSERT_EQ(popup->elements.size(), 5u) << "the pool keeps the rows of the larger gift";
    // Rows 0 to 2 carry the new items, and rows 3 and 4 must be switched off, or the old gift's
    // last items would still be seen.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(popup->elements[i].Get()->gameObject()->activeSelf(), i < 3) << "row " << i;
    EXPECT_EQ(std::string(popup->elements[2].Get()->textQuantity.Get()->text), "x9");

    engine::GameObject* group = popup->boxGroup.Get();
    // The box is taken by the index given to Init, and its neighbours must be off even though the
    // same popup has shown a box before.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(group->GetChild(k)->activeSelf(), k == 2) << "variant " << k;
    ASSERT_NE(popup->boxReward.Get(), nullptr);
    EXPECT_EQ(popup->boxReward.Get()->currentAnim, "idle");
    EXPECT_FALSE(popup->congratulationPanel.Get()->activeSelf());

    // The checks fall at 2.7 s and 2.9 s, on either side of the change from box to congratulation
    // at 2.8 s.
    Seconds(2.7);
    EXPECT_TRUE(group->activeSelf()) << "the box plays until 2.8 s";
    Seconds(0.2);
    EXPECT_TRUE(popup->congratulationPanel.Get()->activeSelf());
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(popup->continueText.Get()->activeSelf());
    // One start for each of the two gifts. The first popup was open for 3.5 s, so its box had
    // opened as well.
    EXPECT_EQ(engine::AudioSystem::Current().CountStarts(openClip->address), 2);
    // Row 0 grows over 1 s and row 4 over 1.8 s.
    Seconds(1.05);
    // The clock stands at 3.95 s. The congratulation came at 2.8 s, so the hint is due at 3.8 s,
    // the same moment at which row 0 reaches full size.
    EXPECT_TRUE(popup->continueText.Get()->activeSelf()) << "the hint follows 1 s later";
    EXPECT_FLOAT_EQ(popup->elements[0].Get()->transform().localScale.x, 1.0f);
    // Row 4 holds no item of this gift and is switched off, yet its scale is animated with the
    // others. Its 1.8 s end at 4.6 s, between this check and the next one at 4.75 s.
    EXPECT_NE(popup->elements[4].Get()->transform().localScale.x, 1.0f) << "row 4 is still growing";
    Seconds(0.8);
    EXPECT_FLOAT_EQ(popup->elements[4].Get()->transform().localScale.x, 1.0f);
}

TEST_F(PopupGiftTest, AGiftWithoutItemsOrWithAnUnknownBoxStillClaims) {
    PopupGift* popup = MakePopup(false);
    // The popup has four boxes, so 9 lies outside the range. The gift must then do without a box
    // and still open, since the panel waits for the claim to go on.
    popup->Init({}, 9, "wishing_tree", "Ingame");
    EXPECT_TRUE(log.Contains("no box variant 9")) << "logged, never read past the variants";
    EXPECT_EQ(popup->boxReward.Get(), nullptr);
    Seconds(3.1);
    Press();
    EXPECT_FALSE(popup->IsShown());
    // An empty gift goes through the same claim as a full one, with its sound and its call to the
    // panel, although there is nothing to grant.
    EXPECT_EQ(RewardSounds(), 1);
    EXPECT_EQ(continued, 1);
}

TEST_F(PopupGiftTest, ThePreviewShowsOnceEveryIconHasArrivedAndHidesOnAPress) {
    auto* go = Node("PopupGiftInfo", nullptr);
    auto* preview = go->AddComponent<PopupGiftInfo>();
    // Image and text with the same index form one slot, so the two lists must grow together.
    for (int j = 0; j < 3; ++j) {
        preview->imageGift.emplace_back(Node("Image", go)->AddComponent<engine::Image>());
        preview->textGiftQuantity.emplace_back(Node("Text", go)->AddComponent<engine::Text>());
    }
    go->SetActive(false);
    // Init runs on a hidden object and has to start the icon loading there. The preview appears
    // only after the frames below, so the player does not see empty images.
    preview->Init({{"m_01", 4}, {"ss_001", 12}});
    EXPECT_FALSE(go->activeSelf()) << "hidden until the icons arrive";
    Frames(3);
    EXPECT_TRUE(go->activeSelf());
    // The preview writes the plain number, unlike the rows of the popup, which put an x in front
    // of it.
    EXPECT_EQ(std::string(preview->textGiftQuantity[1].Get()->text), "12");
    // Two items for three slots: the unused slot must hide both its image and its text, or the
    // designer's placeholder would stay visible.
    EXPECT_FALSE(preview->imageGift[2].Get()->gameObject()->activeSelf());
    EXPECT_FALSE(preview->textGiftQuantity[2].Get()->gameObject()->activeSelf());
    Press();
    EXPECT_FALSE(go->activeSelf());

    // More items than slots: logged and the first three shown.
    preview->Init({{"m_01", 1}, {"m_02", 2}, {"m_03", 3}, {"m_04", 4}});
    EXPECT_TRUE(log.Contains("4 items for 3 slots"));
    Frames(3);
    EXPECT_TRUE(go->activeSelf());
    // The third slot was hidden by the previous gift and has to be filled again. The fourth item
    // has no slot and is left out.
    EXPECT_EQ(std::string(preview->textGiftQuantity[2].Get()->text), "3");
}

} // namespace
