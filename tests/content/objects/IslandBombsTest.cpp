// Bombs on island 1: the bomb mineral's range, price and countdown, and the bomb placed from the build
// menu with its preview, payment and explosion.
#include "MineralVariantsFixture.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/records/saved/ResourceState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/bombs/Bomb.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/minerals/MineralBomb.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/buildmenu/BombElement.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/HarvestMineralUI.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Sets up minerals with known energy costs around a bomb, so that the budget's choice can be
// worked out by hand for both the bomb mineral and the bomb from the build menu.
class IslandBombsTest : public testsupport::MineralVariantsFixture {
protected:
    // Three last-stage minerals costing 6, 5 and 4 energy, at the cells given.
    struct Targets {
        Mineral* six;
        Mineral* five;
        Mineral* four;
    };
    // Changes the three cost rows first and then places the minerals. All three ids get their cost
    // on each call, wherever they are placed, and the returned names follow the costs.
    Targets Lay(engine::Vector2Int sixAt, engine::Vector2Int fiveAt, engine::Vector2Int fourAt) {
        const struct {
            const char* id;
            int cost;
        } rows[] = {{"r_101", 6}, {"r_111", 5}, {"r_131", 4}};
        for (const auto& row : rows) {
            // Stored in a member and not in a local, so that the changed rows stay in force for
            // the whole test instead of ending with the loop.
            costs.push_back(std::make_unique<testsupport::RowOverride<ResourceData>>(
                ConfigWrapperResource::GetResourceData(row.id)));
            (*costs.back())->cost = CountObject(DataWrapperItem::ENERGY, row.cost);
        }
        return {Place("r_101", sixAt), Place("r_111", fiveAt), Place("r_131", fourAt)};
    }
    // A marked mineral is recognised by its tint: a red value below 0.9 counts as greyed. A
    // mineral without a picture counts as not greyed.
    static bool Greyed(const Mineral* mineral) {
        const engine::SpriteRenderer* picture = mineral->avatar.Get();
        return picture != nullptr && picture->color.r < 0.9f;
    }

    std::vector<std::unique_ptr<testsupport::RowOverride<ResourceData>>> costs;
};

TEST_F(IslandBombsTest, ABombMineralTakesWhatItsBudgetCoversInRingOrderAndGivesNothingBack) {
    Ready();
    auto pack = Pack("bomb_1");
    ASSERT_TRUE(pack);
    pack->range = 1;
    pack->energy = 10;
    // Two cells in from the corner of a free 5 by 5 block is its centre, which leaves two free
    // cells on every side for the minerals laid around the bomb.
    const engine::Vector2Int c = FreeBlock({5, 5}) + engine::Vector2Int{2, 2};
    // Ring 1 in its order: (x-1, y) comes before (x, y-1), which comes before (x+1, y+1).
    const Targets t = Lay({c.x - 1, c.y}, {c.x, c.y - 1}, {c.x + 1, c.y + 1});
    auto* bomb = dynamic_cast<MineralBomb*>(Place("r_007", c));
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(Standing(t.six) && Standing(t.five) && Standing(t.four) && Standing(bomb));
    const int price = ConfigWrapperResource::GetResourceData("r_007")->cost.count;
    // Exactly the price is held, so a balance of 0 at the end shows one full payment, and any
    // earlier payment would show at once.
    DataWrapperItem::SetGem(price);
    const int energy = DataWrapperItem::Energy();

    // The first tap only opens the bubble and marks the minerals; it starts no countdown and takes
    // no gems.
    bomb->OnClick();
    ASSERT_TRUE(bomb->HarvestBubble()->IsShown());
    ASSERT_EQ(bomb->mineralsToExplode.size(), 2u);
    EXPECT_EQ(bomb->mineralsToExplode[0].Get(), t.six);
    EXPECT_EQ(bomb->mineralsToExplode[1].Get(), t.four) << "the 5 would pass the budget; the 4 still fits";
    EXPECT_EQ(bomb->sumEnergy, 10);
    EXPECT_TRUE(Greyed(t.six) && Greyed(t.four));
    EXPECT_FALSE(Greyed(t.five));

    bomb->OnClick(); // confirms
    EXPECT_TRUE(bomb->hasActivate);
    EXPECT_EQ(DataWrapperItem::Gem(), price) << "the price is paid with the blast";
    // One more tap while the countdown runs. It must neither restart the three seconds nor pay
    // again, which the time and gem checks below would reveal.
    bomb->OnClick();
    // The two waits add up to 2.9 s and then 3.1 s, so the blast is caught between them on either
    // side of the 3 s mark.
    engine.RunSeconds(2.9);
    EXPECT_TRUE(Standing(t.six)) << "the countdown runs three seconds";
    engine.RunSeconds(0.2);
    EXPECT_FALSE(t.six->gameObject()->activeSelf());
    EXPECT_FALSE(t.four->gameObject()->activeSelf());
    EXPECT_TRUE(Standing(t.five));
    EXPECT_EQ(DataWrapperItem::Energy(), energy) << "explosions cost nothing and the whole budget was used";
    EXPECT_EQ(DataWrapperItem::Gem(), 0) << "paid once, with the blast";
    EXPECT_EQ(harvests.Count("r_007"), 1);
    EXPECT_EQ(harvests.Count("r_101"), 1);
    // The harvest is written to the saved state of the bomb's cell at the blast, before the bomb's
    // object disappears about half a second later.
    EXPECT_NE(DataWrapperResource::GetResourceState(c)->timeStampHarvest, 0);
    EXPECT_TRUE(bomb->gameObject()->activeSelf());
    engine.RunSeconds(0.6);
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
    EXPECT_EQ(MapManager::Instance()->GetMineral(c), nullptr);
}

TEST_F(IslandBombsTest, AMarkedMineralHarvestedDuringTheCountdownComesBackAsEnergy) {
    Ready();
    auto pack = Pack("bomb_1");
    pack->range = 1;
    pack->energy = 10;
    const engine::Vector2Int c = FreeBlock({5, 5}) + engine::Vector2Int{2, 2};
    const Targets t = Lay({c.x - 1, c.y}, {c.x, c.y - 1}, {c.x + 1, c.y + 1});
    auto* bomb = dynamic_cast<MineralBomb*>(Place("r_007", c));
    ASSERT_NE(bomb, nullptr);
    DataWrapperItem::SetGem(100);
    DataWrapperItem::SetEnergy(40);
    bomb->OnClick();
    bomb->OnClickHarvest();
    ASSERT_TRUE(bomb->hasActivate);
    // The worker's harvest takes a marked mineral away before the blast and costs energy in the
    // usual way: 40 - 6 = 34.
    t.six->CompleteHarvestResource(false); // a worker finishes it meanwhile: it pays its 6
    EXPECT_EQ(DataWrapperItem::Energy(), 34);
    engine.RunSeconds(3.2);
    // Only the 4 is left to blast, so 10 - 4 = 6 of the budget is unused and credited: 34 + 6 =
    // 40. The credit is worked out from what was really blasted, not from what was marked.
    EXPECT_EQ(DataWrapperItem::Energy(), 40) << "the 6 it did not blast is given back";
    EXPECT_EQ(harvests.Count("r_101"), 1) << "harvested once, by the worker";
    EXPECT_FALSE(t.four->gameObject()->activeSelf());
}

// The price and the blast are one step: a countdown cut short leaves the gems and the bomb as they were (the
// saved state holds neither a payment nor a blast), and gems spent elsewhere during the countdown stop the
// blast instead of making it free.
TEST_F(IslandBombsTest, ACountdownCutShortCostsNothingAndGemsSpentMeanwhileStopTheBlast) {
    Ready();
    auto pack = Pack("bomb_1");
    pack->range = 1;
    pack->energy = 10;
    const engine::Vector2Int c = FreeBlock({5, 5}) + engine::Vector2Int{2, 2};
    const Targets t = Lay({c.x - 1, c.y}, {c.x, c.y - 1}, {c.x + 1, c.y + 1});
    const int price = ConfigWrapperResource::GetResourceData("r_007")->cost.count;
    ASSERT_GT(price, 0);

    // The island is left a second into the countdown: the bomb goes with its scene objects.
    auto* bomb = dynamic_cast<MineralBomb*>(Place("r_007", c));
    ASSERT_NE(bomb, nullptr);
    // Five more than the price, so the confirmation is accepted and a payment at any moment would
    // show as a change.
    DataWrapperItem::SetGem(price + 5);
    bomb->OnClick();
    bomb->OnClickHarvest();
    ASSERT_TRUE(bomb->hasActivate);
    engine.RunSeconds(1);
    EXPECT_EQ(DataWrapperItem::Gem(), price + 5);
    EXPECT_EQ(DataWrapperResource::GetResourceState(c)->timeStampHarvest, 0) << "the bomb still stands";
    engine::Object::Destroy(bomb->gameObject());
    // Two seconds of the countdown were left; running three shows that nothing of it goes on after
    // the bomb is destroyed.
    engine.RunSeconds(3);
    EXPECT_EQ(DataWrapperItem::Gem(), price + 5) << "nothing paid for a blast that never came";
    EXPECT_TRUE(Standing(t.six) && Standing(t.four)) << "and nothing blasted";
    EXPECT_EQ(harvests.Count("r_007"), 0);

    // A new bomb whose gems go elsewhere during its countdown.
    bomb = dynamic_cast<MineralBomb*>(Place("r_007", c));
    ASSERT_NE(bomb, nullptr);
    bomb->OnClick();
    bomb->OnClickHarvest();
    ASSERT_TRUE(bomb->hasActivate);
    // The gems were enough when the countdown began and are cut to one below the price afterwards.
    // The price must therefore be checked again when the blast is due.
    DataWrapperItem::SetGem(price - 1);
    engine.RunSeconds(3.2);
    EXPECT_EQ(DataWrapperItem::Gem(), price - 1) << "no free blast";
    EXPECT_TRUE(Standing(t.six) && Standing(t.four));
    EXPECT_FALSE(Greyed(t.six)) << "the marked minerals are let go";
    EXPECT_EQ(harvests.Count("r_007"), 0);
    EXPECT_FALSE(bomb->hasActivate) << "the bomb stands again";
    EXPECT_TRUE(Standing(bomb));
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Not enough item"));
}

// A tap on a mineral or a bomb mineral while a building is being moved presses the move bar's No: the
// building goes back to its cell and takes it again, the bar closes, and a later Yes places nothing.
TEST_F(IslandBombsTest, ATapOnAMineralOrABombGivesUpAMoveInProgress) {
    Ready();
    const engine::Vector2Int c = FreeBlock({5, 5}) + engine::Vector2Int{2, 2};
    Mineral* mineral = Place("r_101", {c.x - 2, c.y});
    auto* bomb = dynamic_cast<MineralBomb*>(Place("r_007", c));
    ASSERT_TRUE(Standing(mineral) && Standing(bomb));
    BuildingObject* storage = MapManager::Instance()->GetBuildingById("b_03");
    ASSERT_NE(storage, nullptr);
    const engine::Vector2Int origin = storage->OriginPos;
    // Both kinds go through the same steps, as the bomb mineral has a tap of its own and must give
    // up the move just like a plain mineral.
    for (Mineral* tapped : std::initializer_list<Mineral*>{mineral, bomb}) {
        storage->OnStartMoving();
        engine.RunSeconds(0.5);
        MoveObjectUI* bar = MoveObjectUI::ExistingInstance();
        ASSERT_TRUE(bar != nullptr && bar->IsMovingState());
        // Moving the storage three cells away makes its return visible; left on its own cell, it
        // would pass the position check without having gone back.
        storage->MoveToCell(origin + engine::Vector2Int{0, -3});
        ASSERT_FALSE(GridBuildSystem::Instance()->GetAllObjectAtTile(origin).Contains(storage->gameObject()))
            << "picked up";

        tapped->OnClick();
        EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Idle) << tapped->id;
        EXPECT_EQ(storage->CurrentCellPos(), origin) << tapped->id << ": back where it stood";
        EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(origin).Contains(storage->gameObject()));
        engine.RunSeconds(1);
        EXPECT_FALSE(bar->IsMovingState()) << tapped->id << ": the bar closed";
        bar->Yes();
        EXPECT_EQ(storage->OriginPos, origin) << tapped->id << ": a later Yes places nothing";
        // The tap may have opened a harvest bubble. It is hidden here so that the second round
        // starts from the same state as the first.
        if (HarvestMineralUI* bubble = tapped->HarvestBubble()) bubble->gameObject()->SetActive(false);
        Frames(1);
    }
}

TEST_F(IslandBombsTest, ABombMineralWithoutItsPriceOnlyNoticesAndNeverMarksLockedOrCostlyMinerals) {
    Ready();
    auto pack = Pack("bomb_1");
    pack->range = 1;
    // A budget of 100 is far above the costs, so a mineral left out here is left out for its lock
    // or its gem price and not for lack of budget.
    pack->energy = 100;
    const engine::Vector2Int c = FreeBlock({5, 5}) + engine::Vector2Int{2, 2};
    // One reason for exclusion per mineral: a cost in gems instead of energy, a level that is too
    // high, and a quest not yet done. All three stand next to the bomb, inside range 1.
    auto gemCost = Row("r_101");
    gemCost->cost = CountObject(DataWrapperItem::GEM, 1);
    auto levelLock = Row("r_111");
    levelLock->unlockLevel = 99;
    auto questLock = Row("r_131");
    questLock->unlockQuest = "q1_10";
    Mineral* gem = Place("r_101", {c.x - 1, c.y});
    Mineral* level = Place("r_111", {c.x, c.y - 1});
    Mineral* quest = Place("r_131", {c.x + 1, c.y});
    auto* bomb = dynamic_cast<MineralBomb*>(Place("r_007", c));
    ASSERT_TRUE(gem && level && quest && bomb);
    bomb->OnClick();
    EXPECT_TRUE(bomb->mineralsToExplode.empty());
    EXPECT_EQ(bomb->sumEnergy, 0);

    DataWrapperItem::SetGem(0);
    bomb->OnClickHarvest();
    EXPECT_FALSE(bomb->hasActivate);
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Not enough item"));
    // Longer than the three seconds of a countdown, so a refused bomb that had started anyway
    // would have gone off by now.
    engine.RunSeconds(4);
    EXPECT_TRUE(Standing(bomb));
}

// The build menu's bomb, dragged to `cell` and confirmed with the move bar's Yes.
TEST_F(IslandBombsTest, APlacedBombPreviewsRingByRingAndIsPaidWithOneBombItem) {
    Ready();
    auto pack = Pack("bomb_1");
    ASSERT_TRUE(pack);
    pack->range = 2;
    pack->energy = 10;
    const engine::Vector2Int c = FreeBlock({5, 5}) + engine::Vector2Int{2, 2};
    // The 4 stands two cells away, so it is reached only in the second ring, after both minerals
    // of the first.
    const Targets t = Lay({c.x - 1, c.y}, {c.x, c.y - 1}, {c.x + 2, c.y});
    DataWrapperItem::AddItem("bomb_1", 1);
    const int gems = DataWrapperItem::Gem();
    const int energy = DataWrapperItem::Energy();

    Bomb* bomb = BombElement::SpawnForPlacement("bomb_1", false);
    ASSERT_NE(bomb, nullptr);
    bomb->MoveToCell(c);
    // MoveToCell changes the position and DrawMoveTiles works out the marked minerals for it, so
    // the pair is called again after each move.
    bomb->DrawMoveTiles();
    ASSERT_EQ(bomb->mineralsToExplode.size(), 2u);
    EXPECT_EQ(bomb->mineralsToExplode[0].Get(), t.six);
    EXPECT_EQ(bomb->mineralsToExplode[1].Get(), t.four) << "the ring-2 mineral is taken, the 5 passed over";
    EXPECT_EQ(bomb->sumEnergy, 10);

    // Dragged away, the preview follows.
    bomb->MoveToCell({c.x + 2, c.y + 2});
    bomb->DrawMoveTiles();
    EXPECT_FALSE(Greyed(t.six)) << "out of range again";
    bomb->MoveToCell(c);
    bomb->DrawMoveTiles();

    // Yes pays and starts the countdown in one step. The bomb was spawned with false, so it takes
    // the bomb item and leaves the gems alone.
    MoveObjectUI::Instance()->Yes();
    EXPECT_TRUE(bomb->IsExploding());
    EXPECT_EQ(DataWrapperItem::GetItem("bomb_1"), 0);
    EXPECT_EQ(DataWrapperItem::Gem(), gems);
    engine.RunSeconds(3.1);
    EXPECT_FALSE(t.six->gameObject()->activeSelf());
    EXPECT_FALSE(t.four->gameObject()->activeSelf());
    EXPECT_TRUE(Standing(t.five));
    EXPECT_EQ(DataWrapperItem::Energy(), energy) << "10 of 10 used: nothing credited";
    // The bomb destroys itself, so its end is watched through a weak reference; the plain pointer
    // must not be used after the next wait.
    engine::WeakRef<Bomb> placed(bomb);
    engine.RunSeconds(0.6);
    EXPECT_EQ(placed.Get(), nullptr) << "destroyed half a second after the explosion";
}

TEST_F(IslandBombsTest, ABoughtBombWithNothingInRangeCostsItsGemsAndCreditsItsWholeBudget) {
    Ready();
    auto pack = Pack("bomb_1");
    pack->range = 1;
    pack->energy = 10;
    pack->gem = 5;
    const engine::Vector2Int c = FreeBlock({3, 3}) + engine::Vector2Int{1, 1};
    DataWrapperItem::SetGem(7);
    DataWrapperItem::SetEnergy(20);
    // With true the bomb is paid in gems when it is confirmed: 7 - 5 = 2. No bomb item is needed
    // for this path.
    Bomb* bomb = BombElement::SpawnForPlacement("bomb_1", true);
    ASSERT_NE(bomb, nullptr);
    bomb->MoveToCell(c);
    bomb->DrawMoveTiles();
    EXPECT_TRUE(bomb->mineralsToExplode.empty());
    MoveObjectUI::Instance()->Yes();
    EXPECT_EQ(DataWrapperItem::Gem(), 2);
    engine.RunSeconds(3.1);
    // Nothing was blasted, so none of the 10 is used and all of it is credited: 20 + 10 = 30.
    EXPECT_EQ(DataWrapperItem::Energy(), 30);
}

TEST_F(IslandBombsTest, TheMenuCardOffersTheGemPathWithoutABombItemOrItsGems) {
    Ready();
    DataWrapperItem::SetGem(0);
    // The card is built by hand and given its id directly, so the click can be tested without
    // opening the build menu.
    auto* card = engine::GameObject::Create("Card")->AddComponent<BombElement>();
    card->id = "bomb_1";
    card->OnClick();
    EXPECT_EQ(PlayerPrefController::DemandIAP(), BombElement::DEMAND);
    // The refused click must leave no bomb in the scene, as a spawned one would wait for placement
    // without being paid for.
    EXPECT_EQ(engine.FindObjectsOfType<Bomb>().size(), 0u);
}

} // namespace
