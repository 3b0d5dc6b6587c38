// The island's workers: which of them show when the island starts, the committed harvest cost that they
// share, which worker answers to a name, and the tap on open ground that walks the nearest free worker.
// Scene service of the map scene: one live instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"
#include "core/pool/ObjectPool.h"
#include "data/records/CharacterName.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Collider2D;
}

namespace game {

class Character;

class CharacterController : public SceneService<CharacterController> {
public:
    // Scene data. The order of `characters` decides every look-up.
    std::vector<engine::WeakRef<Character>> characters;
    ObjectTemplate fxTap; // the effect where open ground was tapped
    engine::AudioClipPtr clickGroundClip;

    // The last ground tap's shape hits and world point (depth 0).
    std::vector<engine::Collider2D*> hits;
    engine::Vector3 worldTouchPos;

    // The first listed character of the name whose name is unlocked; else the first listed character.
    // None only for an empty list.
    Character* GetCharacter(CharacterName characterName) const;
    // Among unlocked characters without harvest work, the nearest to the cell by |dx| + |dy|; the first
    // listed on a tie; none when every one is busy or locked.
    Character* GetNearestIdleCharacter(engine::Vector2Int cell) const;
    // The committed amount of the item over every listed character, locked ones included.
    int32_t GetAllHarvestQueueCost(const std::string& id) const;
    // The listed characters whose names are unlocked, in list order.
    std::vector<Character*> GetUnlockCharacters() const;

    // A tap released on open ground at the world point: walks the nearest free worker to its cell. The
    // shape and interface tests are the caller's.
    void OnTapGround(engine::Vector3 worldPoint);

    // Each frame: a clean release of the pointer over nothing touchable (trigger shapes do not count) and
    // outside the interface is a ground tap.
    void Update() override;

    // After the map manager woke: the story characters ask it for its teardown chain.
    int ExecutionOrder() const override { return 110; }

protected:
    // The island's start: every worker gets the shared committed cost; locked workers (and Franklin on
    // the first island) are hidden before they start and listen for their unlock.
    void OnRegistration() override;

private:
    void PlayTapEffect();
};

} // namespace game
