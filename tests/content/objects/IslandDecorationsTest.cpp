// Decorations on island 1: the charged timed reward, no new charges for an id collected before, mirroring
// the footprint, putting away into storage while moving, and a placement refused on a saved cell.
#include "PlacedObjectsFixture.h"
#include "core/clock/TimeManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperDecoration.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/DecorationState.h"
#include "data/records/sheets/DecorationData.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "engine/ui/canvas/Text.h"
#include "objects/decorations/Decoration.h"
#include "world/grid/BuildingManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Free 3 x 3 blocks of the start zone.
constexpr engine::Vector2Int kSpots[] = {{2, 2}, {2, 8}, {2, 12}};

// Places decorations through the same steps as the build menu and then follows three things that
// must agree: the object, its saved DecorationState, found by cell, and the grid cells it
// occupies. Collecting adds to rewardCollected and stamps the time, which together decide whether
// the bubble, the countdown or the name is shown. Moving ends with Yes, No or putting away, and
// the tests check the record and the cells after each. Sheet rows and saved states are changed
// directly where waiting or playing would take too long.
class IslandDecorationsTest : public testsupport::PlacedObjectsFixture {
protected:
    // A new decoration as the build menu places it, with a footprint of `size`.
    Decoration* PlaceDecoration(const std::string& id, engine::Vector2Int cell,
                                engine::Vector2Int size = {1, 1}, bool flipBeforeYes = false) {
        engine::GameObject* object = engine.Instantiate(id, MapManager::Instance()->decorationParent.Get());
        auto* decoration = object->GetComponent<Decoration>();
        // originSize keeps the footprint as designed and area.size the one in use, which mirroring
        // swaps. Both are set before the object is moved and confirmed, so the cells are taken
        // with the test's size and not the prefab's.
        decoration->originSize = size;
        decoration->area.size = size;
        decoration->MoveToCell(cell);
        decoration->OnStartBuilding();
        // The flip has to come between the start of building and Yes, as Yes ends the placement
        // and saves the mirroring it finds.
        if (flipBeforeYes) MoveObjectUI::ExistingInstance()->Flip();
        MoveObjectUI::ExistingInstance()->Yes();
        Frames(1);
        return object != nullptr ? object->GetComponent<Decoration>() : nullptr;
    }
    static const DecorationData& Row(const std::string& id) {
        return *ConfigWrapperDecoration::GetDecorationData(id);
    }
    // The cooldown since the last collect has passed; the task sees it within two ticks (it waits with the
    // time left it read before its wait).
    void PassCooldown(Decoration* decoration) {
        // Moves the last collect back instead of running the clock. The cooldown counts minutes
        // and the stamp seconds, so a cooldown of 30 shifts it by 1800.
        decoration->state()->timeStampCollect -= Row(decoration->id).cooldown * 60;
        engine.RunSeconds(2.5);
    }
    static bool Occupies(Decoration* decoration, engine::Vector2Int cell) {
        // Asks the grid and not the decoration's own area, so a footprint that changed without its
        // cells is noticed.
        return GridBuildSystem::Instance()->GetAllObjectAtTile(cell).Contains(decoration->gameObject());
    }
};

TEST_F(IslandDecorationsTest, EachChargeIsCollectedOnceItsCooldownHasPassedUntilNoneIsLeft) {
    Start();
    // Listening starts before the placement, or its message would be missed.
    Listen({ZelMessageType::OnMiningResource, ZelMessageType::OnPlaceDecoration});
    Decoration* decoration = PlaceDecoration("d_01", kSpots[0]);
    ASSERT_NE(decoration, nullptr);
    ASSERT_NE(messages.Last(ZelMessageType::OnPlaceDecoration), nullptr);
    EXPECT_EQ(
        messages.Last(ZelMessageType::OnPlaceDecoration)->Payload<ZelMessageType::OnPlaceDecoration>().cell,
        kSpots[0]);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::PlaceDecor, "d_01")->count, 1);
    EXPECT_TRUE(Shown(decoration->panelHarvest)) << "a fresh decoration can be collected at once";

    const CountObject reward = Row("d_01").reward;
    const int charges = Row("d_01").maxCharge;
    // With a single charge the cooldown branch in the loop would never run.
    ASSERT_GT(charges, 1);
    for (int charge = 1; charge <= charges; ++charge) {
        SCOPED_TRACE("charge " + std::to_string(charge));
        // Read again on each round, so every collect is checked on its own, while the record, the
        // achievement and the message count are checked as running totals.
        const int held = DataWrapperItem::GetItem(reward.id);
        decoration->OnClick();
        EXPECT_EQ(DataWrapperItem::GetItem(reward.id), held + reward.count);
        EXPECT_EQ(decoration->state()->rewardCollected, charge);
        EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "d_01")->count, charge);
        EXPECT_EQ(messages.Count(ZelMessageType::OnMiningResource), charge);
        // Gives the bubble a moment to close before it is checked.
        engine.RunSeconds(0.2);
        EXPECT_FALSE(Shown(decoration->panelHarvest));

        // The last round is left out: with no charges left a tap shows the name and not the
        // countdown, as checked after the loop.
        if (charge < charges) {
            // A tap during the cooldown shows how long is left, for 3 s, and collects nothing.
            decoration->OnClick();
            EXPECT_EQ(DataWrapperItem::GetItem(reward.id), held + reward.count);
            EXPECT_TRUE(Shown(decoration->panelCountDown));
            engine.RunSeconds(3.2);
            EXPECT_FALSE(Shown(decoration->panelCountDown));
        }
        // The cooldown is passed after the last charge too, to show that time alone does not bring
        // the bubble back. With 3 charges it returns after the first and second collect, not after
        // the third.
        PassCooldown(decoration);
        EXPECT_EQ(Shown(decoration->panelHarvest), charge < charges)
            << "the bubble comes back while charges are left";
    }
    EXPECT_EQ(decoration->ChargesLeft(), 0);
    const int held = DataWrapperItem::GetItem(reward.id);
    decoration->OnClick();
    EXPECT_EQ(DataWrapperItem::GetItem(reward.id), held);
    EXPECT_TRUE(decoration->textName.Get()->gameObject()->activeSelf())
        << "without charges a tap shows the name";
    EXPECT_EQ(decoration->textName.Get()->text.get(), GameUtils::GetTranslateText("name_d_01"));
    // Just over the 3 s for which the name stays up.
    engine.RunSeconds(3.2);
    EXPECT_FALSE(decoration->textName.Get()->gameObject()->activeSelf());
}

TEST_F(IslandDecorationsTest, PutAwayWhileMovingAndPlacedAgainItHasNoChargesNorDoesAnotherOfTheId) {
    Start();
    Listen({ZelMessageType::OnDecorToStorage});
    Decoration* decoration = PlaceDecoration("d_01", kSpots[0]);
    ASSERT_NE(decoration, nullptr);
    decoration->OnClick(); // one charge collected here
    // Uses up the remaining charges in the record without waiting out their cooldowns, since the
    // put-away panel is expected once none are left.
    decoration->state()->rewardCollected = Row("d_01").maxCharge;

    const int stored = DataWrapperStorage::GetObjectInStorage("d_01").count;
    decoration->OnStartMoving();
    EXPECT_TRUE(Shown(decoration->panelPutAway)) << "no charges left: it may go back to storage";
    // Putting away destroys the object, so the raw pointer must not be used after this; the weak
    // reference can still be asked and then gives null.
    engine::WeakRef<Decoration> gone(decoration);
    decoration->OnClickPutAway();
    Frames(1);
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap(kSpots[0]), nullptr);
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_01").count, stored + 1);
    ASSERT_EQ(messages.Count(ZelMessageType::OnDecorToStorage), 1);
    EXPECT_EQ(messages.Last(ZelMessageType::OnDecorToStorage)->Payload<ZelMessageType::OnDecorToStorage>().id,
              "d_01");
    EXPECT_FALSE(BuildingManager::Instance()->IsMovingState());
    // The record, the stored count, the moving state and the cells are separate pieces of state,
    // and putting away has to settle all of them. A cell left taken would also block the placement
    // below.
    EXPECT_TRUE(GridBuildSystem::Instance()->CanTakeArea({kSpots[0], {1, 1}}));

    // The first round uses the old cell again and the second a new one while the first decoration
    // still stands, so the missing charges follow the id and not the cell or the object.
    for (const engine::Vector2Int cell : {kSpots[0], kSpots[1]}) {
        SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
        Decoration* again = PlaceDecoration("d_01", cell);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->ChargesLeft(), 0);
        EXPECT_FALSE(Shown(again->panelHarvest));
        const int held = DataWrapperItem::GetItem(Row("d_01").reward.id);
        again->OnClick();
        EXPECT_EQ(DataWrapperItem::GetItem(Row("d_01").reward.id), held);
    }
    // Another id never collected here keeps its charges.
    Decoration* other = PlaceDecoration("d_02", kSpots[2]);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->ChargesLeft(), Row("d_02").maxCharge);
    EXPECT_TRUE(Shown(other->panelHarvest));
}

TEST_F(IslandDecorationsTest, MirroringSwapsTheFootprintAndNoWhileMovingRestoresTheSavedOne) {
    Start();
    // Mirroring turns 2 x 3 into 3 x 2. From (2, 2) the mirrored footprint covers x 2 to 4 and y 2
    // to 3.
    Decoration* decoration = PlaceDecoration("d_02", kSpots[0], {2, 3}, true);
    ASSERT_NE(decoration, nullptr);
    EXPECT_TRUE(decoration->isFlip);
    EXPECT_EQ(decoration->area.size, engine::Vector2Int(3, 2));
    EXPECT_TRUE(decoration->state()->isFlip) << "placed mirrored, saved mirrored";
    EXPECT_EQ(decoration->avatarHolder.Get()->transform().localScale.x, -1);
    // The two probes tell the footprints apart: (4, 3) lies only in the 3 x 2 one and (3, 4) only
    // in the 2 x 3 one.
    EXPECT_TRUE(Occupies(decoration, kSpots[0] + engine::Vector2Int(2, 1)));
    EXPECT_FALSE(Occupies(decoration, kSpots[0] + engine::Vector2Int(1, 2)));

    decoration->OnStartMoving();
    // This flip changes the live footprint while the record still says mirrored; No has to go back
    // to the record.
    MoveObjectUI::ExistingInstance()->Flip();
    EXPECT_EQ(decoration->area.size, engine::Vector2Int(2, 3));
    MoveObjectUI::ExistingInstance()->No();
    Frames(1);
    EXPECT_TRUE(decoration->isFlip);
    EXPECT_EQ(decoration->area.size, engine::Vector2Int(3, 2));
    EXPECT_EQ(decoration->avatarHolder.Get()->transform().localScale.x, -1);
    // Checked on the grid as well, because restoring the size alone could leave the cells of the
    // abandoned flip taken.
    EXPECT_TRUE(Occupies(decoration, kSpots[0] + engine::Vector2Int(2, 1)));
    EXPECT_FALSE(Occupies(decoration, kSpots[0] + engine::Vector2Int(1, 2)))
        << "the cells follow the footprint";

    decoration->OnStartMoving();
    // The same flip as before, this time confirmed, so the object, the record and the cells must
    // all change to the unmirrored 2 x 3.
    MoveObjectUI::ExistingInstance()->Flip();
    MoveObjectUI::ExistingInstance()->Yes();
    Frames(1);
    EXPECT_FALSE(decoration->isFlip);
    EXPECT_FALSE(decoration->state()->isFlip) << "Yes keeps the mirroring";
    EXPECT_EQ(decoration->area.size, engine::Vector2Int(2, 3));
    EXPECT_TRUE(Occupies(decoration, kSpots[0] + engine::Vector2Int(1, 2)));
}

TEST_F(IslandDecorationsTest, ADecorationWithoutARewardNeverShowsTheBubbleAndATapShowsItsName) {
    Start();
    struct Case {
        const char* id;
        int maxCharge;
        int rewardCount;
    };
    // One zero is enough to leave nothing to collect: d_02 has a reward but no charges, d_03 a
    // charge but a reward of 0.
    const Case cases[] = {{"d_02", 0, 5}, {"d_03", 1, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The loaded row itself is changed, and before the placement, so the decoration meets the
        // new values from the start.
        auto* row = const_cast<DecorationData*>(ConfigWrapperDecoration::GetDecorationData(c.id));
        row->maxCharge = c.maxCharge;
        row->reward.count = c.rewardCount;
        Decoration* decoration = PlaceDecoration(c.id, kSpots[n++]);
        ASSERT_NE(decoration, nullptr);
        EXPECT_FALSE(Shown(decoration->panelHarvest));
        decoration->OnClick();
        EXPECT_TRUE(decoration->textName.Get()->gameObject()->activeSelf());
        // The tap must not use up a charge either, which matters for d_03, as its row does allow
        // one.
        EXPECT_EQ(decoration->state()->rewardCollected, 0);
        engine.RunSeconds(3.2);
        EXPECT_FALSE(decoration->textName.Get()->gameObject()->activeSelf());
    }
}

TEST_F(IslandDecorationsTest, AfterAPutAwayItsFormerCellsAreNoObstacleForThePathFinder) {
    Start();
    Decoration* decoration = PlaceDecoration("d_03", kSpots[1], {3, 3});
    ASSERT_NE(decoration, nullptr);
    // The middle of the 3 x 3 footprint: (2, 8) + (1, 1) = (3, 9).
    const engine::Vector2Int centre = kSpots[1] + engine::Vector2Int(1, 1);
    EXPECT_FALSE(IsometricPathFinding::Instance()->IsTileMoveable(centre))
        << "its inner cell blocks the walkers";
    // Marks the charges as used, the state in which a decoration may be put away.
    decoration->state()->rewardCollected = Row("d_03").maxCharge;
    decoration->OnStartMoving();
    decoration->OnClickPutAway();
    Frames(1);
    // The path finder and the grid are asked separately, since a cell can be free to build on and
    // still be closed to walkers.
    EXPECT_TRUE(IsometricPathFinding::Instance()->IsTileMoveable(centre));
    EXPECT_TRUE(GridBuildSystem::Instance()->CanTakeArea({kSpots[1], {3, 3}}));
}

TEST_F(IslandDecorationsTest, APlacementOnACellThatAlreadyHoldsASavedDecorationRecordsNothing) {
    Start();
    // Only a record is written and the test puts no object on the cell, so the clash is with the
    // saved data.
    ASSERT_TRUE(DataWrapperDecoration::CreateDecoration("d_02", kSpots[2], false));
    const std::size_t saved = DataWrapperInfo::CurrentMap()->decoration.size();
    engine::GameObject* object = engine.Instantiate("d_01", MapManager::Instance()->decorationParent.Get());
    // The refused object is destroyed by the time of the checks, so it is held by a weak
    // reference. PlaceDecoration is not used here, as it reads the object again after Yes.
    engine::WeakRef<Decoration> refused(object->GetComponent<Decoration>());
    refused.Get()->MoveToCell(kSpots[2]);
    refused.Get()->OnStartBuilding();
    MoveObjectUI::ExistingInstance()->Yes();
    Frames(1);
    EXPECT_EQ(refused.Get(), nullptr) << "it does not stand without its record";
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->decoration.size(), saved);
    // The earlier record must survive untouched: the count alone would not show d_02 being
    // replaced by d_01.
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap(kSpots[2])->id, "d_02");
    EXPECT_TRUE(log.Contains("already saved at its cell"));
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::PlaceDecor, "d_01")->count, 0);
}

TEST_F(IslandDecorationsTest, ASavedMirroredDecorationIsRestoredWithItsFootprintAndCooldown) {
    Start([](MapState& island) {
        DecorationState state("d_01", Vector2IntSerializable(kSpots[0]));
        state.isFlip = true;
        state.rewardCollected = 1;
        // The stamp is fixed, so the check for a remaining cooldown relies on the game clock
        // standing less than one d_01 cooldown after it.
        state.timeStampCollect = 1767225600;
        island.decoration.push_back(state);
    });
    std::vector<Decoration*> placed = MapManager::Instance()->GetAllDecorOnMapById("d_01");
    ASSERT_EQ(placed.size(), 1u);
    Decoration* decoration = placed[0];
    EXPECT_TRUE(decoration->isFlip);
    EXPECT_EQ(decoration->avatarHolder.Get()->transform().localScale.x, -1);
    // Charges left are the row's maximum less what the record says was collected, here one.
    EXPECT_EQ(decoration->ChargesLeft(), Row("d_01").maxCharge - 1);
    EXPECT_GT(decoration->GetCoolDownBySecond(), 0);
    EXPECT_FALSE(Shown(decoration->panelHarvest));
    decoration->OnClick();
    EXPECT_TRUE(Shown(decoration->panelCountDown));
    EXPECT_FALSE(decoration->textCountDown.Get()->text.get().empty()) << "the countdown ticks";
}

TEST_F(IslandDecorationsTest, MovedByTheLockedZoneCleanUpItsRecordFollowsItToTheNewCell) {
    Start();
    Decoration* decoration = PlaceDecoration("d_01", kSpots[0]);
    ASSERT_NE(decoration, nullptr);
    decoration->OnClick(); // a charge used: the record carries it along
    // The clean-up's order: cells released, restored at the new cell, then saved there.
    decoration->UnsubscribeObstacle();
    decoration->UnsubscribeOccupiedTiles();
    decoration->Init(kSpots[1]);
    // Carries the existing record over to the new cell. A freshly made record would have lost the
    // collected charge, which is why rewardCollected is checked below.
    decoration->UpdatePosition();
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap(kSpots[0]), nullptr);
    const DecorationState* moved = DataWrapperDecoration::GetDecorationStateOnMap(kSpots[1]);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->rewardCollected, 1);
    EXPECT_EQ(decoration->ChargesLeft(), Row("d_01").maxCharge - 1);
}

TEST_F(IslandDecorationsTest, TheFingerOnThePutAwayButtonPutsTheDecorationAway) {
    Start();
    Decoration* decoration = PlaceDecoration("d_01", kSpots[0]);
    ASSERT_NE(decoration, nullptr);
    // The button belongs to the put-away panel, which is expected once no charges are left.
    decoration->state()->rewardCollected = Row("d_01").maxCharge;
    decoration->OnStartMoving();
    // Lets the panel settle before the button's position is read.
    engine.RunSeconds(0.5);
    engine::GameObject* button = decoration->panelPutAway.Get()->FindChild("BtnPutAway");
    ASSERT_NE(button, nullptr);
    const engine::Vector3 at = button->transform().position();
    const engine::Vector3 eye = Camera()->transform().position();
    // Centres the camera on the button and keeps its own depth, so the button is on the screen and
    // the tap point worked out from the world position hits it.
    Camera()->transform().SetPosition({at.x, at.y, eye.z});
    engine::InputSimulator::Tap(Camera()->WorldToScreenPoint(at).XY());
    // The tap goes through the real input path and not a direct call, so it gets a few frames to
    // arrive and take effect.
    Frames(3);
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap(kSpots[0]), nullptr);
}

TEST_F(IslandDecorationsTest, ASavedDecorationIdOutsideTheCatalogueIsRefusedAndTheOthersStand) {
    Start([](MapState& island) {
        island.decoration.emplace_back("d_02", Vector2IntSerializable(kSpots[0]));
        // This id has no row in the catalogue, so no object may be made for it, and the log has to
        // name it.
        island.decoration.emplace_back("../Icons/ss_001", Vector2IntSerializable(kSpots[1]));
    });
    EXPECT_TRUE(log.Contains("../Icons/ss_001"));
    const std::vector<Decoration*> standing = MapManager::Instance()->GetAllDecorOnMap();
    // Only the decoration with a known id stands: one refused record does not stop the loading of
    // the map.
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing[0]->id, "d_02");
    EXPECT_NE(DataWrapperDecoration::GetDecorationStateOnMap(kSpots[1]), nullptr) << "the record is kept";
}

} // namespace
