// The sickle on island 1: switched on from the HUD, its icon dragged by a finger over the map harvests the
// energy-cost minerals under it that the player may take and afford, each once.
#include "MineralVariantsFixture.h"
#include "core/input/TouchInputHelper.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/sickle/SickleController.h"
#include "objects/sickle/SickleIcon.h"
#include "world/camera/CameraController.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Each test lays minerals, switches the sickle on, then drives the icon by simulated touches with
// frames in between. The order matters: LayFives moves the camera, so ScreenOf gives usable points
// only after it, and GrabIcon has to put the finger down before HoldOver can drag it.
class IslandSickleTest : public testsupport::MineralVariantsFixture {
protected:
    // Last-stage minerals costing 5 energy, two cells apart in a row of a free block.
    std::vector<Mineral*> LayFives(int count, const char* id = "r_101") {
        // Held in a member, not a local, so the changed row lasts after this helper returns and
        // through the whole test body.
        five = std::make_unique<testsupport::RowOverride<ResourceData>>(
            ConfigWrapperResource::GetResourceData(id));
        (*five)->cost = CountObject(DataWrapperItem::ENERGY, 5);
        // The row starts at the block's origin and steps by two, so three minerals take x offsets
        // 0, 2 and 4 and just fit the block's width of five. A fourth would land at offset 6,
        // outside it.
        const engine::Vector2Int origin = FreeBlock({5, 5});
        std::vector<Mineral*> laid;
        for (int i = 0; i < count; ++i)
            laid.push_back(Place(id, {origin.x + 2 * i, origin.y + 2}));
        // The camera over the row.
        engine::Camera* camera = CameraController::Instance()->MainCamera();
        // Integer division picks the centre mineral: index 1 of three, index 0 of one. The count
        // must be at least 1, since an empty row has no element to read.
        const engine::Vector3 middle = laid[laid.size() / 2]->gameObject()->transform().position();
        // Only x and y follow the row; the camera keeps its own z and with it its distance from
        // the map.
        camera->transform().SetPosition({middle.x, middle.y, camera->transform().position().z});
        Frames(1);
        return laid;
    }
    // Aims at the centre of the collider's bounds, not at the object's origin. The last test also
    // calls this after the sweep has deactivated the mineral.
    static engine::Vector2 ScreenOf(const Mineral* mineral) {
        const engine::Vector3 at =
            mineral->gameObject()->GetComponentInChildren<engine::Collider2D>(true)->bounds().center;
        return CameraController::Instance()->MainCamera()->WorldToScreenPoint(at).XY();
    }
    SickleIcon* SwitchOn() {
        // Expects exactly one controller. The checks are EXPECT and not ASSERT because a fatal
        // assertion cannot be used in a function that returns a value; callers assert on the
        // returned pointer instead.
        std::vector<SickleController*> sickles = engine.FindObjectsOfType<SickleController>();
        EXPECT_EQ(sickles.size(), 1u);
        if (sickles.empty()) return nullptr;
        sickles[0]->OnClickSickle();
        EXPECT_TRUE(sickles[0]->isActive);
        Frames(1);
        return sickles[0]->sickleIcon.Get();
    }
    // The finger presses the resting icon and leaves it: the drag starts.
    void GrabIcon(SickleIcon* icon) {
        // The icon's position is used as a touch point directly, while minerals have to go through
        // WorldToScreenPoint first.
        const engine::Vector2 rest = icon->transform().position().XY();
        engine::InputSimulator::TouchDown(rest);
        // Press and move get a frame each, so the press is seen on the icon before the finger is
        // found away from it.
        Frames(1);

        engine::InputSimulator::TouchMove({rest.x + 200, rest.y + 200});
        Frames(1);
    }
    // Only moves the finger: it must already be down, and it stays down afterwards, so the caller
    // has to send the TouchUp.
    void HoldOver(engine::Vector2 at, int frames) {
        engine::InputSimulator::TouchMove(at);
        Frames(frames);
    }

    std::unique_ptr<testsupport::RowOverride<ResourceData>> five;
};

TEST_F(IslandSickleTest, TwelveEnergyOverThreeFiveEnergyMineralsHarvestsTwoOfThemEachOnce) {
    Ready();
    const std::vector<Mineral*> minerals = LayFives(3);
    ASSERT_EQ(minerals.size(), 3u);
    for (const Mineral* mineral : minerals)
        ASSERT_TRUE(Standing(mineral));
    // 12 pays for two minerals at 5 each: 12 to 7, then 7 to 2, which no longer covers the third.
    DataWrapperItem::SetEnergy(12);
    SickleIcon* icon = SwitchOn();
    ASSERT_NE(icon, nullptr);
    GrabIcon(icon);
    ASSERT_TRUE(icon->isActive) << "leaving the icon with the finger down starts the drag";
    EXPECT_TRUE(TouchInputHelper::Instance()->HasTouchBlocker()) << "the camera and taps are off";

    // Holding over each for several sweeps is what tests the "once": a mineral charged again on a
    // later sweep would leave less than 2 energy or raise the harvest count.
    for (const Mineral* mineral : minerals)
        HoldOver(ScreenOf(mineral), 14); // two or three sweeps over each
    EXPECT_FALSE(minerals[0]->gameObject()->activeSelf());
    EXPECT_FALSE(minerals[1]->gameObject()->activeSelf());
    EXPECT_TRUE(Standing(minerals[2])) << "2 energy left: the third is passed over";
    EXPECT_EQ(DataWrapperItem::Energy(), 2);
    EXPECT_EQ(harvests.Count("r_101"), 2) << "each harvested once";

    // The finger is lifted over the third mineral, away from the resting place, so the icon has a
    // distance to travel back.
    const engine::Vector2 released = ScreenOf(minerals[2]);
    engine::InputSimulator::TouchUp(released);
    Frames(1);
    EXPECT_FALSE(icon->isActive);
    EXPECT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker());
    engine.RunSeconds(0.6);
    EXPECT_NEAR((icon->transform().position() - SickleController::RestingPlace()).Magnitude(), 0, 0.5f)
        << "back at its resting place";
}

TEST_F(IslandSickleTest, AGemCostMineralIsNeverSweptAndATapOnTheIconDoesNotSweep) {
    Ready();
    const std::vector<Mineral*> minerals = LayFives(3);
    // Changes the same row that LayFives set to 5 energy. This holder is local and goes before the
    // member "five", so the two are released in the reverse of the order they were made.
    auto gem = Row("r_101");
    gem->cost = CountObject(DataWrapperItem::GEM, 1);
    // With 50 of both currencies, a shortage cannot be the reason that the minerals are left
    // standing.
    DataWrapperItem::SetEnergy(50);
    DataWrapperItem::SetGem(50);
    SickleIcon* icon = SwitchOn();
    ASSERT_NE(icon, nullptr);

    // A tap on the resting icon: no drag, no sweep.
    const engine::Vector2 rest = icon->transform().position().XY();
    // Press and release at one point: the finger never leaves the icon, which is what GrabIcon
    // needs to start a drag.
    engine::InputSimulator::Tap(rest);
    Frames(2);
    EXPECT_FALSE(icon->isActive);

    GrabIcon(icon);
    for (const Mineral* mineral : minerals)
        HoldOver(ScreenOf(mineral), 8);
    for (const Mineral* mineral : minerals)
        EXPECT_TRUE(Standing(mineral)) << "a gem cost is never swept";
    EXPECT_EQ(DataWrapperItem::Gem(), 50);
    engine::InputSimulator::TouchUp(rest);
    Frames(1);
}

TEST_F(IslandSickleTest, AQueuedMineralCanBeSweptAndItsWorkerDoesNotHarvestItAgain) {
    Ready();
    const std::vector<Mineral*> minerals = LayFives(1);
    Mineral* mineral = minerals.at(0);
    DataWrapperItem::SetEnergy(20);
    // The first tap opens the bubble and the second confirms, which queues the mineral for a
    // worker before the sickle comes out.
    mineral->OnClick();
    mineral->OnClick();
    ASSERT_TRUE(mineral->isHarvesting);
    SickleIcon* icon = SwitchOn();
    ASSERT_NE(icon, nullptr);
    GrabIcon(icon);
    HoldOver(ScreenOf(mineral), 8);
    EXPECT_FALSE(mineral->gameObject()->activeSelf());
    engine::InputSimulator::TouchUp(ScreenOf(mineral));
    // Long enough for the queued worker to act if it still would. One payment leaves 20 - 5 = 15
    // energy; a second harvest would leave 10.
    engine.RunSeconds(10);
    EXPECT_EQ(DataWrapperItem::Energy(), 15);
    EXPECT_EQ(harvests.Count("r_101"), 1);
}

} // namespace
