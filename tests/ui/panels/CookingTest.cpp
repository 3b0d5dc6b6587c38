// The cooking panel: which pot a tap fills, the overflow after a fill, the payout and its lock, the skip,
// the reset at reopening, the save of the pots with their island, and the level-up close.
#include "InterfaceFixture.h"
#include "core/clock/TimeManager.h"
#include "core/container/Message.h"
#include "core/pool/ObjectPool.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/CookingState.h"
#include "data/records/saved/MapState.h"
#include "data/records/sheets/AdsSettings.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/IAdsInterface.h"
#include "ui/framework/ItemProp.h"
#include "ui/panels/production/CookingUI.h"

#include <string>
#include <vector>

using namespace game;

namespace {

// Calls RectTransform::Of for its effect on the new object and drops the result, so each node
// built here has been through it before components are added.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}

// Stands in for the ad network. No video plays: ShowVideoAds counts the request and keeps the
// reward callback, and the test decides when the reward arrives by calling earn.
class ScriptedProvider : public engine::Component, public IAdsInterface {
public:
    bool videoReady = true;
    int shown = 0;
    // Empty until the first ShowVideoAds. Calling it earlier throws std::bad_function_call, so a
    // test checks shown first.
    std::function<void()> earn;
    bool IsVideoRewardAdsReady() override { return videoReady; }
    void LoadRewardedVideo() override {}
    // The second callback is dropped, so this provider can report a reward but no other ending of
    // the video.
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()>) override {
        ++shown;
        earn = std::move(onUserEarnedReward);
    }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

// Three pots over three slots: "m_01" worth 2, "m_03" worth 5, "m_04" worth 20.
void RegisterTemplates(engine::Engine& engine) {
    engine.RegisterTemplate(ItemProp::TEMPLATE_NAME, [](engine::GameObject* parent) {
        auto* go = Node(ItemProp::TEMPLATE_NAME, parent);
        go->AddComponent<ItemProp>()->icon = go->AddComponent<engine::Image>();
        return go;
    });
    // Builds the panel by hand in place of a designed prefab. The order of the two loops fixes the
    // indices used below: pots are 0 to 2, and slots 0, 1 and 2 are "m_01", "m_03" and "m_04".
    engine.RegisterTemplate("CookingUI", [](engine::GameObject* parent) {
        auto* root = Node("CookingUI", parent);
        auto* panel = root->AddComponent<CookingUI>();
        panel->popup = Node("Popup", root);
        for (int i = 0; i < 3; ++i) {
            // SliderEnergy sits on the pot's own node and its parts are children, so each pot has
            // its own bar, labels and skip button.
            auto* pot = Node("Pot", root)->AddComponent<SliderEnergy>();
            pot->sliderEnergy = Node("Bar", pot->gameObject())->AddComponent<engine::Slider>();
            pot->textCountDown = TextOn("CountDown", pot->gameObject());
            pot->textSkip = TextOn("Skip", pot->gameObject());
            pot->btnSkip = Node("BtnSkip", pot->gameObject());
            pot->icon = Node("Icon", pot->gameObject());
            panel->sliderEnergies.emplace_back(pot);
        }
        for (const char* id : {"m_01", "m_03", "m_04"}) {
            auto* slot = Node("Slot", root)->AddComponent<Slot>();
            slot->slotID = id;
            slot->textQuantity = TextOn("Quantity", slot->gameObject());
            slot->icon = slot->gameObject()->AddComponent<engine::Image>();
            panel->listSlot.emplace_back(slot);
        }
        return root;
    });
}

// The result points into the island passed in, so it is valid only while that island lives. It is
// null when the island has no cooking building.
const BuildingState* PotsIn(const MapState& island) {
    for (const BuildingState& state : island.buildingStates)
        if (state.id == CookingUI::COOKING_BUILDING) return &state;
    return nullptr;
}

class CookingTest : public testsupport::InterfaceFixture {
protected:
    CookingTest() {
        // The three worths suit a pot that holds 15: 2 and 5 make partial fills, while 20 is more
        // than a whole pot and overflows even an empty one.
        sheets["ConfigMaterials"] = R"([{"id":"m_01","unlockLevel":1,"energyPoint":2},
            {"id":"m_03","unlockLevel":1,"energyPoint":5},{"id":"m_04","unlockLevel":1,"energyPoint":20}])";
        settings.adsSettings = {{"default", 5, 0}};
        RegisterTemplates(engine);
        Boot();
        engine.Construct([] {
            auto* pool = engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
            pool->startupPools = {{5, ObjectTemplate{ItemProp::TEMPLATE_NAME}}};
        });
        LoadIsland({CookingUI::TemplateOf("CookingUI")}, {}, [this] {
            auto* root = engine::GameObject::Create("AdsController");
            // The provider is created under the root before AdsController is added to that root,
            // so it is already in the hierarchy when the controller's component is created.
            provider = engine::GameObject::Create("Provider", root)->AddComponent<ScriptedProvider>();
            ads = root->AddComponent<AdsController>();
            // The controller gets the address of the fixture's own settings, so the fixture must
            // outlive any use of this callback.
            ads->segmentSettings = [this] { return &settings; };
        });
        ads->LoadAdsData();
        // The pots are stored in this building's state. Without it Pots() would have nothing to
        // refer to, so it is created before any test body runs.
        DataWrapperBuilding::CreateBuilding(CookingUI::COOKING_BUILDING, {2, 2})->level = 1;
    }

    // Returns the live saved state, not a copy. Assigning to it sets the pots directly, without a
    // fill, a payout or the panel's knowledge, which is why tests open the panel afterwards.
    std::vector<CookingState>& Pots() {
        return DataWrapperBuilding::GetBuildingState(CookingUI::COOKING_BUILDING)->cookingStates;
    }
    CookingUI& Panel() { return *CookingUI::Instance(); }
    // Opens the panel and lets its opening finish.
    void OpenPanel() {
        Panel().Init();
        // A close sent during the opening is ignored, so tests that close or tap start from a
        // panel that has settled.
        Seconds(0.6);
    }
    // The argument is a slot, that is, a material. The pot is the panel's own choice.
    void Tap(int slot) { Panel().OnClickTutCook(slot); }
    std::vector<int> Energies() {
        std::vector<int> energies;
        for (const CookingState& pot : Pots())
            energies.push_back(pot.currentEnergy);
        return energies;
    }
    bool Shown() { return Panel().gameObject()->activeSelf(); }

    AdsSettings settings;
    AdsController* ads = nullptr;
    ScriptedProvider* provider = nullptr;
};

TEST_F(CookingTest, ATapFillsTheFullestPotBelowCapacityTheLowestIndexAmongEquals) {
    struct Case {
        std::vector<CookingState> pots;
        int chosen;
    };
    const int32_t now = TimeManager::UnixTimeNow();
    // In the second case pots 0 and 2 tie at 5 and the lower index wins. In the fourth, pot 0 has
    // 15 but is full, so pot 1 with 12 is the fullest that can still take energy. When all are
    // full the answer is -1.
    const std::vector<Case> cases = {
        {{{0, 0}, {0, 0}, {0, 0}}, 0},           {{{5, 0}, {0, 0}, {5, 0}}, 0},
        {{{0, 0}, {5, 0}, {5, 0}}, 1},           {{{15, now}, {12, 0}, {3, 0}}, 1},
        {{{15, now}, {15, now}, {15, now}}, -1},
    };
    // Four of the five cases tap once, so ten units are enough. The largest target goes from 12 to
    // 14, which keeps overflow out of this test.
    DataWrapperItem::AddItem("m_01", 10);
    for (const Case& c : cases) {
        Pots() = c.pots;
        OpenPanel();
        EXPECT_EQ(Panel().GetIndexSlider(), c.chosen);
        // -1 would turn into a huge index in the casts below, so the full case stops here and is
        // tapped after the loop.
        if (c.chosen < 0) continue;
        const int before = Pots()[static_cast<std::size_t>(c.chosen)].currentEnergy;
        Tap(0);
        EXPECT_EQ(Pots()[static_cast<std::size_t>(c.chosen)].currentEnergy, before + 2);
    }
    // The last case has left all three pots full, so the tap that follows has no pot to go to.
    const int held = DataWrapperItem::GetItem("m_01");
    Tap(0);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), held) << "every pot full: nothing is consumed";
}

TEST_F(CookingTest, AnOverflowGoesAfterTheFillToTheFullestOpenPotAndIsLostWhenNoneCanTakeIt) {
    DataWrapperItem::AddItem("m_03", 1);
    // 12 + 5 is 17: pot 1 takes 3 and reaches 15, and 2 are left over. Pot 0 with 3 is fuller than
    // pot 2 with 0, so it should get them.
    Pots() = {{3, 0}, {12, 0}, {0, 0}};
    OpenPanel();
    const int energy = DataWrapperItem::Energy();
    Tap(1);
    EXPECT_EQ(DataWrapperItem::GetItem("m_03"), 0);
    // The stored energy rises at the tap, before the bar has finished. The 2 left over are not yet
    // in pot 0.
    EXPECT_EQ(Energies(), (std::vector<int>{3, 15, 0}));
    EXPECT_EQ(DataWrapperItem::Energy(), energy) << "the pot pays after its fill";
    Seconds(0.2);
    EXPECT_EQ(DataWrapperItem::Energy(), energy);
    // The payout falls between 0.2 and 0.4 s after the tap, and the overflow has moved by then
    // too.
    Seconds(0.2);
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 15);
    EXPECT_EQ(Energies(), (std::vector<int>{5, 15, 0})) << "the other 2 go to the fullest open pot";
    // The lock counts from the moment the pot pays, and its skip button appears with it.
    EXPECT_EQ(Pots()[1].timeStampRefresh, TimeManager::UnixTimeNow());
    EXPECT_TRUE(Panel().sliderEnergies[1].Get()->btnSkip.Get()->activeSelf());

    // 20 into an empty pot while the other two are locked: 15 go in, 5 are lost.
    DataWrapperItem::AddItem("m_04", 1);
    Pots() = {{15, TimeManager::UnixTimeNow()}, {0, 0}, {15, TimeManager::UnixTimeNow()}};
    OpenPanel();
    Tap(2);
    EXPECT_EQ(DataWrapperItem::GetItem("m_04"), 0);
    Seconds(3.5);
    // energy was read before the first fill, so this is two payouts of 15. The two pots that were
    // set to full by hand pay nothing.
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 30);
    EXPECT_EQ(Energies(), (std::vector<int>{15, 15, 15}));
    EXPECT_EQ(Panel().GetIndexSlider(), -1);
}

TEST_F(CookingTest, ASecondTapStopsTheRunningFillWithoutItsCompletion) {
    DataWrapperItem::AddItem("m_03", 2);
    Pots() = {{4, 0}, {0, 0}, {0, 0}};
    OpenPanel();
    const int energy = DataWrapperItem::Energy();
    // The total stays at 14, below 15, so no payout or lock can hide what the stopped fill does.
    Tap(1); // 9, filling for 0.5 s
    Seconds(0.2);
    Tap(1); // 14, the first fill stopped
    Seconds(1);
    EXPECT_EQ(Energies(), (std::vector<int>{14, 0, 0}));
    EXPECT_EQ(DataWrapperItem::Energy(), energy);
    // The bar runs from 0 to 1. It must end at the second fill's target, 14 of 15, and not be
    // pulled back to 9 of 15 by the first.
    EXPECT_NEAR(Panel().sliderEnergies[0].Get()->sliderEnergy.Get()->value(), 14.0f / 15, 1e-4);
}

TEST_F(CookingTest, ALockIsSkippedFreeInItsLastThirtySecondsAndOtherwiseByARewardedVideo) {
    const int32_t now = TimeManager::UnixTimeNow();
    // Locked 270 s ago: 30 s left.
    Pots() = {{15, now - 270}, {15, now - 269}, {0, 0}};
    OpenPanel();
    SliderEnergy& free = *Panel().sliderEnergies[0].Get();
    SliderEnergy& paid = *Panel().sliderEnergies[1].Get();
    // A lock lasts 300 s. Pot 0 has exactly 30 s left and is free; pot 1, locked one second later,
    // has 31 s left and is not.
    EXPECT_EQ(free.textSkip.Get()->text, "Free");
    EXPECT_EQ(paid.textSkip.Get()->text, "Skip");
    free.OnClickSkip();
    EXPECT_EQ(Pots()[0].currentEnergy, 0);
    EXPECT_EQ(Pots()[0].timeStampRefresh, 0);
    EXPECT_FALSE(free.btnSkip.Get()->activeSelf());

    paid.OnClickSkip();
    // One request in all, so the free skip before it did not go through a video.
    EXPECT_EQ(provider->shown, 1);
    EXPECT_EQ(Pots()[1].currentEnergy, 15) << "locked until the video pays";
    provider->earn();
    // The release is checked one frame after the reward arrives.
    Frames(1);
    EXPECT_EQ(Pots()[1].currentEnergy, 0);
    EXPECT_EQ(Pots()[1].timeStampRefresh, 0);

    // With no video ready the pot stays locked.
    provider->videoReady = false;
    Pots()[2] = {15, now};
    OpenPanel();
    Panel().sliderEnergies[2].Get()->OnClickSkip();
    EXPECT_EQ(Pots()[2].currentEnergy, 15);
}

TEST_F(CookingTest, TheCountdownEndsTheLockAndReopeningAfterItFindsThePotEmptyAndSaved) {
    const int32_t now = TimeManager::UnixTimeNow();
    // Of the 300 s lock, pot 0 has 2 s left and pot 1 has none. Pot 2 is part full and unlocked,
    // so it must keep its 7 throughout.
    Pots() = {{15, now - 298}, {15, now - 300}, {7, 0}};
    OpenPanel();
    EXPECT_EQ(Energies(), (std::vector<int>{15, 0, 7})) << "a lock over by the opening is reset";
    SetNow(now + 2);
    // The clock jumps to the end of the lock, then a little over a second passes so the open
    // panel's countdown can act on it.
    Seconds(1.1);
    EXPECT_EQ(Energies(), (std::vector<int>{0, 0, 7})) << "the countdown's end releases the pot";

    Panel().Close();
    Seconds(0.6);
    // This lock runs out while the panel is closed, so no countdown is there to end it and the
    // opening itself must do the reset. The clock lands exactly 300 s after its start.
    Pots()[0] = {15, now + 2};
    SetNow(now + 2 + 300);
    OpenPanel();
    EXPECT_EQ(Pots()[0], (CookingState{0, 0}));
    Save();
    // A second controller loads from storage, so the check sees what was written and not the state
    // still in memory.
    DataController reader;
    reader.LoadData();
    auto island = reader.LoadMapData(Island().id, false);
    ASSERT_NE(island, nullptr);
    const BuildingState* state = PotsIn(*island);
    EXPECT_EQ(state->cookingStates, (std::vector<CookingState>{{0, 0}, {0, 0}, {7, 0}}));
}

TEST_F(CookingTest, AHalfFilledPotIsWrittenWithItsIsland) {
    DataWrapperItem::AddItem("m_03", 1);
    // Writes the setup first, so that the later save has the tap's change to carry.
    Save();
    OpenPanel();
    Tap(1);
    Seconds(1);
    // Only what the tap marked goes out: the pots are in the island's file.
    ASSERT_TRUE(controller->CheckSaveData(true));
    // Writes may still be running after CheckSaveData returns. Reading before they finish could
    // find the older file.
    controller->WaitForPendingWrites();
    DataController reader;
    reader.LoadData();
    auto island = reader.LoadMapData(Island().id, false);
    ASSERT_NE(island, nullptr);
    const BuildingState* state = PotsIn(*island);
    ASSERT_NE(state, nullptr);
    // 5 is below capacity, so the pot has no lock and its time stays 0.
    EXPECT_EQ(state->cookingStates, (std::vector<CookingState>{{5, 0}, {0, 0}, {0, 0}}));
}

TEST_F(CookingTest, ALevelUpClosesThePanelAndACloseDuringTheOpeningIsIgnored) {
    Panel().Init();
    // OpenPanel would wait for the opening to finish. One frame leaves it under way, which is the
    // state this close has to meet.
    Frames(1);
    Panel().Close();
    Seconds(0.6);
    EXPECT_TRUE(Shown()) << "a close during the opening is ignored";
    // The opening is over by now, so this close is accepted.
    bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    Seconds(0.6);
    EXPECT_FALSE(Shown());
}

TEST_F(CookingTest, AnEmptySlotIsGreyAndItsTapConsumesNothing) {
    DataWrapperItem::AddItem("m_03", 1);
    OpenPanel();
    EXPECT_TRUE((Panel().listSlot[0].Get()->icon.Get()->material == engine::Material::Grey()));
    EXPECT_FALSE((Panel().listSlot[1].Get()->icon.Get()->material == engine::Material::Grey()));
    // Slot 0 has no "m_01" to give, so the pots stay at 0 although all three have room.
    Tap(0);
    EXPECT_EQ(Energies(), (std::vector<int>{0, 0, 0}));
    // Uses the last "m_03". The slot must turn grey and show 0 at once, without reopening the
    // panel.
    Tap(1);
    EXPECT_TRUE((Panel().listSlot[1].Get()->icon.Get()->material == engine::Material::Grey()));
    EXPECT_EQ(Panel().listSlot[1].Get()->textQuantity.Get()->text, "0");
}

} // namespace
