// Animals on island 1: feeding and its missing-items popup, growing, the harvest and a full storage, the
// quick first feed of "a_02", the gem skip, the walks and poses, and the jump home under a dropped object.
#include "PlacedObjectsFixture.h"
#include "core/clock/TimeManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperAnimal.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/AnimalState.h"
#include "data/records/sheets/AnimalData.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "engine/base/Random.h"
#include "engine/ui/canvas/Text.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Home cell of the animals placed here. The walk and jump-home checks are measured from it.
constexpr engine::Vector2Int kHome{2, 3};
// The feed item that both "a_01" and "a_02" eat in these tests.
constexpr const char* kFeed = "m_08";

class IslandAnimalsTest : public testsupport::PlacedObjectsFixture {
protected:
    // A fixed seed gives the random walks the same course on every run. It is set in the
    // constructor, before a test starts the island.
    IslandAnimalsTest() { engine::Random::Instance().Seed(11); }

    // Puts the animal under the map's animalParent. The tests check the result for null before
    // using it.
    Animal* PlaceAnimal(const std::string& id, engine::Vector2Int cell = kHome) {
        return Place<Animal>(id, MapManager::Instance()->animalParent.Get(), cell);
    }
    // Dereferences the table's answer directly, so the id must be one that exists in the animal
    // table.
    static const AnimalData& Row(const std::string& id) { return *ConfigWrapperAnimal::GetAnimalData(id); }
    // The table holds the growing time in minutes, while feeding stamps are in seconds.
    static int GrowSeconds(const std::string& id) { return Row(id).harvestTime * 60; }
    // Moves the feeding back so that `left` seconds of growing remain; the next tick of the task sees it.
    void LeaveSeconds(Animal* animal, int left) {
        // Ready time is feeding time plus growing time. With 300 s of growing and 20 left, the
        // feeding moves to 280 s ago. The run after it is a little over a second so that the
        // once-a-second tick falls inside it; about `left` minus one second then remains.
        animal->animalState()->timeStampFeed = TimeManager::UnixTimeNow() - GrowSeconds(animal->id) + left;
        engine.RunSeconds(1.1);
    }
};

TEST_F(IslandAnimalsTest, FedWithExactlyItsFeedItGrowsForItsHarvestTimeAndIsHarvestedHungryAgain) {
    Start();
    Listen({ZelMessageType::OnStartCrafting});
    Animal* animal = PlaceAnimal("a_01");
    ASSERT_NE(animal, nullptr);
    EXPECT_TRUE(animal->IsHungry());
    EXPECT_TRUE(Shown(animal->panelHungry));
    EXPECT_TRUE(IsometricPathFinding::Instance()->IsTileMoveable(kHome)) << "an animal blocks no path";
    // Adds only the difference to what is already held, so the stock equals the requirement
    // exactly and feeding must bring it to 0.
    DataWrapperItem::AddItem(kFeed, Row("a_01").requirement.count - DataWrapperItem::GetItem(kFeed));

    animal->OnClick();
    Frames(1);
    EXPECT_EQ(DataWrapperItem::GetItem(kFeed), 0);
    EXPECT_FALSE(animal->IsHungry());
    // The stamp is compared with the current time after a single frame, so feeding has to write
    // the present moment and not a time moved back.
    EXPECT_EQ(animal->animalState()->timeStampFeed, TimeManager::UnixTimeNow());
    EXPECT_FALSE(Shown(animal->panelHungry));
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, "a_01")->count, 1);
    ASSERT_NE(messages.Last(ZelMessageType::OnStartCrafting), nullptr);
    EXPECT_EQ(messages.Last(ZelMessageType::OnStartCrafting)->Payload<ZelMessageType::OnStartCrafting>().id,
              "a_01");

    engine.RunSeconds(3);
    EXPECT_FALSE(animal->canHarvest) << "still growing";
    // Growing is ended by moving the stamp, not by waiting out the harvest time; the tick then
    // sets canHarvest and shows the harvest panel.
    LeaveSeconds(animal, 0);
    EXPECT_TRUE(animal->canHarvest);
    EXPECT_TRUE(Shown(animal->panelHarvest));

    const CountObject reward = Row("a_01").reward;
    const int before = DataWrapperItem::GetItem(reward.id);
    // The same OnClick that fed the animal now harvests: the animal's state decides what a tap
    // does. After the harvest it is hungry again, so the cycle can repeat.
    animal->OnClick();
    Frames(1);
    EXPECT_EQ(DataWrapperItem::GetItem(reward.id), before + reward.count);
    EXPECT_TRUE(animal->IsHungry());
    EXPECT_TRUE(Shown(animal->panelHungry));
    EXPECT_FALSE(Shown(animal->panelHarvest));
}

TEST_F(IslandAnimalsTest, TheFirstFeedingOfA02IsReadyAtOnceAndTheSecondWaitsTheFullTime) {
    Start();
    Animal* animal = PlaceAnimal("a_02");
    ASSERT_NE(animal, nullptr);
    // Feed for two rounds, so that the second feeding does not stop at the missing-items popup.
    DataWrapperItem::AddItem(kFeed, 2 * Row("a_02").requirement.count);

    animal->OnClick();
    // Two frames and no moved stamp: the harvest can be ready only because the first feeding skips
    // the wait.
    Frames(2);
    EXPECT_TRUE(animal->canHarvest) << "the first feeding is ready at once";
    animal->OnClick(); // harvest
    Frames(1);
    ASSERT_TRUE(animal->IsHungry());
    animal->OnClick(); // the second feeding
    engine.RunSeconds(2);
    EXPECT_FALSE(animal->canHarvest);
    // Two seconds have run since the feeding, so a stamp at most 3 s old proves that it was not
    // moved back this time.
    EXPECT_GE(animal->animalState()->timeStampFeed, TimeManager::UnixTimeNow() - 3) << "fed just now";
}

TEST_F(IslandAnimalsTest, TooLittleFeedOpensTheMissingItemsPopupAndOnlyItsPurchaseFeeds) {
    Start();
    Animal* animal = PlaceAnimal("a_02");
    ASSERT_NE(animal, nullptr);
    // The stock is emptied first, because the island may already hold some feed; after the next
    // line exactly 1 is held.
    DataWrapperItem::RemoveItem(kFeed, DataWrapperItem::GetItem(kFeed));
    DataWrapperItem::AddItem(kFeed, 1); // a_02 eats 2

    animal->OnClick();
    Frames(1);
    ResourceMissingMultiple* popup = ResourceMissingMultiple::ExistingInstance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    ASSERT_EQ(popup->missingItems.size(), 1u);
    EXPECT_EQ(popup->missingItems[0].id, kFeed);
    // The popup lists the shortfall and not the full requirement: 2 needed minus 1 held leaves 1
    // to buy.
    EXPECT_EQ(popup->missingItems[0].count, 1);
    EXPECT_TRUE(animal->IsHungry()) << "nothing changes before the purchase";
    EXPECT_EQ(DataWrapperItem::GetItem(kFeed), 1);

    DataWrapperItem::SetGem(1000);
    popup->OnClickBuy();
    Frames(2);
    EXPECT_FALSE(animal->IsHungry());
    // The one held and the one bought are both eaten: 1 + 1 - 2 = 0. The purchase feeds the animal
    // by itself, without another tap.
    EXPECT_EQ(DataWrapperItem::GetItem(kFeed), 0);
    EXPECT_FALSE(animal->canHarvest) << "the quick first feed is not given on the bought path";
}

TEST_F(IslandAnimalsTest, AHarvestJustBelowTheCapAddsTheWholeRewardAndAFullStorageOnlyTellsSo) {
    Start();
    auto* row = const_cast<AnimalData*>(ConfigWrapperAnimal::GetAnimalData("a_01"));
    // A reward of 3 lets a single harvest overshoot a storage with one free place, which a reward
    // of 1 could not show.
    row->reward.count = 3;
    Animal* animal = PlaceAnimal("a_01");
    ASSERT_NE(animal, nullptr);
    DataWrapperItem::AddItem(kFeed, 2);
    animal->OnClick();
    LeaveSeconds(animal, 0);
    ASSERT_TRUE(animal->canHarvest);

    // The cap is set to what is held right now, which leaves no room at all. The refused harvest
    // must keep the animal ripe, so that the reward is not lost.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount());
    const int held = DataWrapperItem::GetItem(row->reward.id);
    animal->OnClick();
    Frames(1);
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Max storage"));
    EXPECT_TRUE(animal->canHarvest);
    EXPECT_FALSE(animal->IsHungry());
    EXPECT_EQ(DataWrapperItem::GetItem(row->reward.id), held);

    // One place is free for a reward of 3. The storage is checked before the harvest and not per
    // item, so all three are added and the total ends 2 above the cap.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount() + 1);
    animal->OnClick();
    Frames(1);
    EXPECT_EQ(DataWrapperItem::GetItem(row->reward.id), held + 3) << "the whole reward, past the cap";
    EXPECT_TRUE(animal->IsHungry());
}

TEST_F(IslandAnimalsTest, TheGemSkipIsFreeFromThirtySecondsDownAndElseCostsAGemPerStartedFiveMinutes) {
    Start();
    Listen({ZelMessageType::OnFinishTime});
    // One skip attempt: seconds left, gems held, gems paid, whether the wait ends, and whether
    // OnFinishTime is sent.
    struct Case {
        int left;
        int gems;
        int paid;
        bool ends;
        bool finishTime;
    };
    // The cases sit on the price steps. 30 s is still free; 31 s is the first that costs, one
    // started block of 300 s; 301 s starts a second block and costs 2. The last case holds 1 gem
    // for a price of 2, so nothing is paid and growing goes on.
    const Case cases[] = {
        {30, 5, 0, true, false}, {31, 5, 1, true, true}, {301, 2, 2, true, true}, {301, 1, 0, false, false}};
    DataWrapperItem::AddItem(kFeed, 10);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + " with " + std::to_string(c.gems) + " gems");
        // Each case gets its own animal two cells further along x, at 2, 4, 6 and 8, so no animal
        // carries over a state from the case before.
        Animal* animal = PlaceAnimal("a_01", {kHome.x + 2 * n++, kHome.y});
        ASSERT_NE(animal, nullptr);
        animal->OnClick();
        Frames(1);
        DataWrapperItem::SetGem(c.gems);
        // No frame runs between this line and the click, so the price is worked out from the
        // seconds set here. One tick more or less would move 31 or 301 across a price step.
        animal->animalState()->timeStampFeed = TimeManager::UnixTimeNow() - GrowSeconds("a_01") + c.left;
        // Reset for each case, so that the check at the end of the loop reads what this click did
        // and not an earlier one.
        PlayerPrefController::SetDemandIAP("");
        const int finishes = messages.Count(ZelMessageType::OnFinishTime);
        animal->OnClickComplete();
        EXPECT_EQ(DataWrapperItem::Gem(), c.gems - c.paid);
        EXPECT_EQ(animal->canHarvest, c.ends);
        // A skipped wait leaves the stamp at 1, and the refused case keeps the feeding time set
        // above. The free skip ends the wait as well, but sends no OnFinishTime.
        EXPECT_EQ(animal->animalState()->timeStampFeed == 1, c.ends);
        EXPECT_EQ(messages.Count(ZelMessageType::OnFinishTime), finishes + (c.finishTime ? 1 : 0));
        if (c.finishTime) {
            EXPECT_EQ(
                messages.Last(ZelMessageType::OnFinishTime)->Payload<ZelMessageType::OnFinishTime>().kind,
                "feed");
        }
        EXPECT_EQ(PlayerPrefController::DemandIAP(), c.ends ? "" : "finish_time");
    }
}

TEST_F(IslandAnimalsTest, AnObjectPutDownOnTheCellTheAnimalWalksOnSendsItHomeAndOneElsewhereDoesNot) {
    Start();
    Animal* animal = PlaceAnimal("a_01");
    ASSERT_NE(animal, nullptr);
    BuildingObject* storage = MapManager::Instance()->GetBuildingById("b_03");
    ASSERT_NE(storage, nullptr);
    const GridBuildSystem* grid = GridBuildSystem::Instance();

    // Walking elsewhere: the storage's return changes nothing.
    const engine::Vector2Int away = kHome + engine::Vector2Int(1, 0);
    // The animal is set on the cell directly and no frame runs before the check, so its own walk
    // cannot be the cause of a change of cell.
    animal->transform().SetPosition(grid->CellToWorld(away));
    storage->OnStopMoving();
    EXPECT_EQ(animal->CellUnderAnimal(), away);

    // Walking over the storage's footprint: home at once.
    animal->transform().SetPosition(grid->CellToWorld(storage->area.position));
    storage->OnStopMoving();
    EXPECT_EQ(animal->CellUnderAnimal(), kHome);
}

TEST_F(IslandAnimalsTest, AWanderingAnimalWalksToCellsNearItsHomeTurningBetweenItsPoses) {
    Start();
    Animal* animal = PlaceAnimal("a_01");
    ASSERT_NE(animal, nullptr);
    std::vector<engine::Vector2Int> visited;
    bool sawBack = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Frames(1);
        const engine::Vector2Int cell = animal->CellUnderAnimal();
        // A cell is noted only when it differs from the last one, so the list is the path walked
        // and more than one entry means that the animal moved.
        if (visited.empty() || visited.back() != cell) visited.push_back(cell);
        // Once seen, the back pose stays noted, since the animal may be facing the front again by
        // the last frame.
        sawBack = sawBack || Shown(animal->animHolders[Animal::BACK]);
    }
    EXPECT_GT(visited.size(), 1u) << "it walked";
    for (const engine::Vector2Int cell : visited) {
        // Home is the lower bound of the wandering and home plus WANDER_MAX_OFFSET the upper one,
        // on both axes. One cell of slack on each side allows for positions near a cell's edge.
        EXPECT_GE(cell.x, kHome.x - 1);
        EXPECT_LE(cell.x, kHome.x + Animal::WANDER_MAX_OFFSET + 1);
        EXPECT_GE(cell.y, kHome.y - 1);
        EXPECT_LE(cell.y, kHome.y + Animal::WANDER_MAX_OFFSET + 1);
    }
    EXPECT_EQ(animal->area.position, kHome) << "the home cell stays";
    EXPECT_TRUE(sawBack) << "every target lies up the screen from home: the walk shows the back";
}

TEST_F(IslandAnimalsTest, PosesFaceTheWayOfTheWalk) {
    Start();
    Animal* animal = PlaceAnimal("a_01");
    ASSERT_NE(animal, nullptr);
    struct Case {
        engine::Vector3 direction;
        int shown;
        float scaleX;
    };
    // The sign of y picks the holder: up shows the back, down or level shows the front. The sign
    // of x mirrors it, and the two holders mirror opposite ways: going right is scale 1 on the
    // back but -1 on the front.
    const Case cases[] = {{{1, 1, 0}, Animal::BACK, 1},
                          {{-1, 1, 0}, Animal::BACK, -1},
                          {{1, -1, 0}, Animal::FRONT, -1},
                          {{-1, -1, 0}, Animal::FRONT, 1},
                          {{1, 0, 0}, Animal::FRONT, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction.x) + "," + std::to_string(c.direction.y));
        animal->ChangePose(c.direction);
        const int hidden = c.shown == Animal::FRONT ? Animal::BACK : Animal::FRONT;
        EXPECT_TRUE(Shown(animal->animHolders[static_cast<std::size_t>(c.shown)]));
        EXPECT_FALSE(Shown(animal->animHolders[static_cast<std::size_t>(hidden)]));
        EXPECT_EQ(animal->animHolders[static_cast<std::size_t>(c.shown)].Get()->transform().localScale.x,
                  c.scaleX);
    }
    animal->PlayAnimation(Animal::TOUCH);
    EXPECT_TRUE(Shown(animal->animHolders[Animal::FRONT]));
    EXPECT_FALSE(Shown(animal->animHolders[Animal::BACK]));
}

TEST_F(IslandAnimalsTest, ASavedAnimalIsRestoredGrowingAndATapShowsItsNameForThreeSeconds) {
    Start([](MapState& island) {
        AnimalState state("a_01", Vector2IntSerializable(kHome));
        // The saved stamp lies 60 s before the time written here, so the animal comes back fed.
        // The checks below need a_01 to grow for longer than has passed since then.
        state.timeStampFeed = 1767225600 - 60;
        island.animalStates.push_back(state);
    });
    // The animal is looked up by id because the map created it from the saved state and not the
    // test. Exactly one may exist for one saved entry.
    std::vector<Animal*> animals = MapManager::Instance()->GetAllAnimalById("a_01");
    ASSERT_EQ(animals.size(), 1u);
    Animal* animal = animals[0];
    EXPECT_EQ(animal->area.position, kHome);
    EXPECT_FALSE(animal->IsHungry());
    EXPECT_FALSE(animal->canHarvest);
    EXPECT_FALSE(Shown(animal->panelHungry));
    // A tap on an animal that is neither hungry nor ripe feeds and harvests nothing; it only opens
    // the growing panel.
    animal->OnClick();

    EXPECT_TRUE(Shown(animal->panelGrow)) << "a tap while growing shows the growing panel";
    EXPECT_EQ(animal->textAnimalName.Get()->text.get(), GameUtils::GetTranslateText("name_a_01"));
    engine.RunSeconds(3.5);
    EXPECT_FALSE(Shown(animal->panelGrow)) << "for 3 s";
}

TEST_F(IslandAnimalsTest, TheFingerOnTheGrowingPanelsGemButtonEndsTheWait) {
    Start();
    Animal* animal = PlaceAnimal("a_01");
    ASSERT_NE(animal, nullptr);
    DataWrapperItem::AddItem(kFeed, 1);
    animal->OnClick();                                                                            // fed
    // With 20 s left the skip costs nothing, so the test needs no gems and depends on no price.
    animal->animalState()->timeStampFeed = TimeManager::UnixTimeNow() - GrowSeconds("a_01") + 20; // free
    engine.RunSeconds(1.1);
    animal->OnClick(); // the growing panel
    ASSERT_TRUE(Shown(animal->panelGrow));
    const engine::Vector3 at = animal->btnComplete.Get()->transform().position();
    const engine::Vector3 eye = Camera()->transform().position();
    // The camera is centred on the button and keeps its own depth. This brings the button onto the
    // screen, wherever the animal stands, before its screen point is worked out.
    Camera()->transform().SetPosition({at.x, at.y, eye.z});
    // The tap goes through the input system and not to OnClickComplete, so it also shows that the
    // button can be hit and that the animal beneath does not take the touch.
    engine::InputSimulator::Tap(Camera()->WorldToScreenPoint(at).XY());
    Frames(3);
    EXPECT_TRUE(animal->canHarvest);
    EXPECT_EQ(animal->animalState()->timeStampFeed, 1);
}

} // namespace
