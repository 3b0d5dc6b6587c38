// The HUD list of the island's active main quests, and the hand that points at its top row. The rows
// themselves, their presentation queues and the quest events come with the quest list's own step. Scene
// service of the map scene: one live instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace game {

class QuestPanel : public SceneService<QuestPanel> {
public:
    static constexpr float HAND_SECONDS = 2.0f;
    static constexpr double FADE_SECONDS = 0.25;

    // Scene data.
    engine::WeakRef<engine::GameObject> elementHolder; // parent of the rows; the first child is the top
    engine::WeakRef<engine::GameObject> hand;
    engine::WeakRef<engine::CanvasGroup> canvasGroup; // fades the whole list

    // Run time: the timer that hides the hand.
    engine::RoutineHandle handDelayDisappear;

    // With at least one active row: the hand moves onto the top row, shows, and hides HAND_SECONDS of real
    // time after the latest call. Whether it pointed: with no rows nothing happens.
    bool PointAtFirstQuest();
    // Fade the whole list in or out over FADE_SECONDS, stopping a fade already running.
    void Show();
    void Hide();

    void Start() override;
};

} // namespace game
