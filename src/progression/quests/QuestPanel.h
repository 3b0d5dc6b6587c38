// The HUD list of the island's active main quests: one pooled entry per active quest, and the presentation
// of quest events one at a time (completions before new quests), the list's fades, forced completions and
// the hand that points at its top row. Scene service of the map scene: one live instance, reached through
// Instance().
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "core/pool/ObjectPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/widgets/ScrollRect.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace game {

class QuestElement;
struct QuestState;

class QuestPanel : public SceneService<QuestPanel>, public IMessageHandle {
public:
    static constexpr float HAND_SECONDS = 2.0f;
    static constexpr double FADE_SECONDS = 0.25;
    // Game seconds each presented completion and new quest stays before the next event.
    static constexpr double PRESENT_SECONDS = 2.0;
    // Real seconds after a level-up before the quests it unlocked are added.
    static constexpr float LEVEL_UP_DELAY = 2.0f;

    // Scene data.
    engine::WeakRef<engine::ScrollRect> scrollView;    // carries a ScrollViewHelper
    engine::WeakRef<engine::GameObject> elementHolder; // parent of the rows; the first child is the top
    ObjectTemplate questElementTemplate;
    engine::AudioClipPtr finishQuestClip;
    engine::WeakRef<engine::CanvasGroup> canvasGroup;
    engine::WeakRef<engine::GameObject> hand;

    // Run time: the timer that hides the hand; the pooled rows; the rows waiting for their presentation,
    // each with the quest it was queued for; the row of each shown quest id.
    struct Queued {
        engine::WeakRef<QuestElement> element;
        std::string questId;
    };
    engine::RoutineHandle handDelayDisappear;
    std::vector<engine::WeakRef<QuestElement>> poolElements;
    std::deque<Queued> completeQuestsQueue;
    std::deque<Queued> newQuestsQueue;
    std::map<std::string, engine::WeakRef<QuestElement>> activeElements;

    // Fade the whole list in or out over FADE_SECONDS, stopping a fade under way.
    void Show();
    void Hide();
    // Completes the shown quest at once, without its dialog and without changing its saved progress;
    // nothing for a quest that is not shown or has no saved state.
    void ForceCompleteQuest(const std::string& id);
    // Adds a row for each active quest not shown yet; outside the game's start those whose dialog is
    // settled are also queued for the new-quest presentation.
    void SpawnAllQuestIcons(bool onStartGame);
    void RecycleAllElements();
    // With at least one active row: the hand moves onto the top row, shows, and hides HAND_SECONDS of real
    // time after the latest call. Whether it pointed: with no rows nothing happens.
    bool PointAtFirstQuest();
    // Queue a row for its presentation; a row already waiting in that queue for the same quest is not
    // queued twice.
    void SubscribeNewQuest(QuestElement* element);
    void SubscribeCompleteQuest(QuestElement* element);

    QuestElement* AddQuestIcon(const QuestState& state);
    QuestElement* GetNewElement();
    void RecycleElement(QuestElement* element);
    void OnCompleteQuest(QuestElement* element);

    void Handle(const Message& message) override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartNextFrame();
    engine::Routine CheckQueueQuest();
    // The queued row when it still shows the quest it was queued for; none otherwise.
    QuestElement* StillShowing(const Queued& entry) const;
    void Fade(float alpha);

    bool subscribed_ = false;
};

} // namespace game
