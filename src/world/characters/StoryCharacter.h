// What the two story characters share: on the first island they stay hidden until a quest and a level are
// reached, then appear by the main character, play their dialog, unlock Franklin and leave; elsewhere they
// wander around the other workers and walk (never run) their routes. The kinds differ only in the heading.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "world/characters/Character.h"

namespace game {

class StoryCharacter : public Character {
public:
    // The quest and the level above which the story character comes out on the first island.
    static constexpr const char* UNLOCK_QUEST = "qs_daophu2";
    static constexpr int UNLOCK_ABOVE_LEVEL = 6;
    static constexpr const char* APPEARANCE_DIALOG = "ds_nhanvatma";
    // A route longer than this ends at once.
    static constexpr std::size_t MAX_WALKED_CELLS = 30;
    // The camera's close-up on the appearance, and how long the map ignores touches meanwhile.
    static constexpr float APPEARANCE_ZOOM = 5.0f;
    static constexpr float APPEARANCE_TIME = 2.0f;

    // Where the scene put the character, taken each time it becomes active.
    engine::Vector3 originPos;

    void AddUnlockListener() override;
    void Handle(const Message& message) override;
    // Stays where the scene put it.
    void SetPositionOnLoadMap(engine::Vector2Int cell) override;
    void Wandering() override;
    // Does nothing on the first island; elsewhere walks the route, or arrives at once past 30 cells. The
    // mining arguments are not used, and the last route and target are not recorded.
    void Move(const std::vector<engine::Vector2Int>& path, std::function<void()> onReachDestination,
              bool isMining, bool forceWalk, PlayerAnimation playerAnimation, float targetX) override;

    // Shows the character and starts its appearance.
    void UnlockCharacter();

    void OnEnable() override;
    void OnDestroy() override;

private:
    static bool ReadyToAppear();
    engine::Routine SpawnGrayson();
    void StopListening();

    bool listening_ = false;
};

} // namespace game
