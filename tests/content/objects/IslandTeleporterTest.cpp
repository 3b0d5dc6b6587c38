// The linked pair of points on island 1: the zone check of the far end and the resumed walk.
#include "IslandFixture.h"
#include "engine/scene/GameObject.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/characters/Teleporter.h"
#include "world/map/MapManager.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Pair builds two linked ends on chosen cells, and the test calls Teleport on the first. The end
// that is called receives the worker at its own anchor; its partner only decides, by the zone it
// lies in, whether the jump happens.
class IslandTeleporterTest : public testsupport::IslandFixture {
protected:
    static Character& Karl() {
        // Skips references that are empty. It throws when Karl is missing, which the test
        // framework reports as a failure, so callers can use the reference unchecked.
        for (const auto& entry : CharacterController::Instance()->characters)
            if (entry.Get() != nullptr && entry.Get()->characterName == CharacterName::Karl)
                return *entry.Get();
        throw std::runtime_error("no Karl on the island");
    }
    // A pair whose ends have their anchors on the given cells; answers the first end.
    static Teleporter& Pair(engine::Vector2Int ownCell, engine::Vector2Int otherCell) {
        // Builds one end. The cell is given by a child object serving as the anchor, not by the
        // teleporter's own node.
        auto end = [](const char* name, engine::Vector2Int cell) {
            auto* node = engine::GameObject::Create(name);
            auto* point = engine::GameObject::Create(std::string(name) + " anchor", node);
            point->transform().SetPosition(Character::CellWorld(cell));
            Teleporter* teleporter = node->AddComponent<Teleporter>();
            teleporter->anchor = point;
            return teleporter;
        };
        Teleporter* a = end("Teleporter A", ownCell);
        Teleporter* b = end("Teleporter B", otherCell);
        // Linked only after both exist, since each needs the other.
        a->otherSide = b;
        b->otherSide = a;
        return *a;
    }
};

TEST_F(IslandTeleporterTest, PutsTheWorkerAtItsAnchorAndResumesTheWalkOnlyTowardsTheFarEndsZone) {
    RunToIsland();
    Character& karl = Karl();
    karl.SetPositionOnLoadMap({10, 10});
    const engine::Vector2Int target{14, 10};
    // Fixes the zone that the far end has to match; {13, 10} is one cell short of this target.
    ASSERT_EQ(MapManager::Instance()->GetZone(target), 0);
    int arrivals = 0;
    // The callback counts arrivals, so one that is lost or run twice by the jump would show.
    karl.MoveTo(target, [&] { ++arrivals; });
    ASSERT_EQ(karl.TargetPos, target);

    // The far end lies outside every zone: no jump.
    const engine::Vector2Int before = karl.CellPos();
    Pair({12, 12}, {-500, -500}).Teleport(&karl);
    EXPECT_EQ(karl.CellPos(), before);
    // A null character is accepted: the call has only to return.
    Pair({12, 12}, {13, 10}).Teleport(nullptr);

    Teleporter& teleporter = Pair({12, 12}, {13, 10});
    teleporter.Teleport(&karl);
    // No frame has passed since the call: both the logical cell and the drawn position have
    // changed at once, and the walk is playing again.
    EXPECT_EQ(karl.CellPos(), (engine::Vector2Int{12, 12}));
    EXPECT_EQ(karl.gameObject()->transform().position(), Character::CellWorld({12, 12}));
    EXPECT_TRUE(karl.IsPlaying(PlayerAnimation::Walk));
    // Time for the rest of the walk, from {12, 12} to the target kept from before the jump.
    engine.RunSeconds(5);
    EXPECT_EQ(karl.CellPos(), target);
    EXPECT_EQ(arrivals, 1) << "the arrival of the interrupted walk runs once, at its end";
}

} // namespace
