// One main quest on the HUD's quest list, and the quest's tracker: it counts the one bus message its quest
// type follows, shows the progress, plays the quest's dialog before the quest may finish, completes it and
// points the player at where its goal is reached. A pooled entry of the quest panel, which binds it to a
// quest with Init and takes it back after the completion has been presented.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"
#include "data/records/saved/QuestState.h"
#include "data/records/sheets/QuestData.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The sum of the amounts of every requirement entry: the completion target of every quest type.
int RequirementSum(const QuestData& data);

// One reward slot of an entry: the item's picture and its amount.
class QuestElementReward : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> quantity;

    // A count of 0 or less leaves the slot hidden; otherwise the slot shows, its picture once loaded.
    void InitData(const std::string& id, int count);
};

class QuestElement : public engine::Component, public IMessageHandle {
public:
    // The message each quest type counts, by type 0 to 9; none for type 8, which counts nothing.
    static const std::array<std::optional<ZelMessageType>, 10> QUEST_MESSAGES;
    static constexpr double DISAPPEAR_DELAY = 2.0; // game seconds the detail of a new quest stays open
    static constexpr double ICON_SECONDS = 0.25;
    // How long the detail takes to open or close when the animator's machine does not say.
    static constexpr double DETAIL_SECONDS = 0.25;
    static constexpr const char* HIDDEN_QUEST = "hidden_quest";
    static constexpr const char* EVENT_QUEST = "qs_daoevent1";
    static constexpr int EVENT_MAP = 10;
    static constexpr const char* COLOR_NOT_REACHED = "#E42923";
    static constexpr const char* COLOR_REACHED = "#039519";
    static constexpr const char* COLOR_TARGET = "#771311";

    // Scene data.
    engine::WeakRef<engine::Animator>
        animator; // "Idle", "Appear", "IdleOn" (detail open), "Disappear", "Complete"
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::Image> icon; // of the first requirement
    engine::WeakRef<engine::Text> textDescription;
    engine::WeakRef<engine::GameObject> detailPanel; // scaled 0 (closed) to 1 (open)
    engine::AudioClipPtr clickClip;
    engine::AudioClipPtr finishQuestClip;
    engine::AudioClipPtr newQuestClip;
    engine::WeakRef<engine::GameObject> iconWait; // the dialog is pending
    engine::WeakRef<engine::GameObject> iconFind;
    engine::WeakRef<engine::GameObject> iconTick; // completed
    // Slot 0 shows the experience, slot i + 1 reward i.
    std::vector<engine::WeakRef<QuestElementReward>> elements;

    // Run time: the message counted (OnDataChange on a new element), the callback of the completion and the
    // target of the last find.
    ZelMessageType listenerType = ZelMessageType::OnDataChange;
    std::function<void(QuestElement*)> onComplete;
    std::string idBuilding;

    // Binds the element to an active quest (none: the element hides). A state without a sheet row is
    // dropped from the island's active list and its element stays hidden.
    void Init(const QuestState* progress, std::function<void(QuestElement*)> onCompleteQuest);
    void Handle(const Message& message) override;
    // Completes when the progress reached the target and the dialog has played; whether it did.
    bool CheckComplete();
    // Completes at once: rewards, the saved bookkeeping, the announcement and the island's completion.
    void CompleteQuest();
    void UpdateProgress(int progress, int requirement);
    // False when the quest completed itself instead of being presented (its autoComplete quest is done).
    bool PlayNewQuestAnimation();
    // "Idle" disables the animator once set: the entry rests without ticking.
    void PlayAnimation(const std::string& name);
    void OnClick();
    void OnClickFind();
    void ShowDialog();
    void UpdateDescription();
    void GetIcon(const std::string& itemId, int count);

    // The quest's sheet row; none before Init or when the row is gone.
    const QuestData* Data() const { return data_ ? &*data_ : nullptr; }
    const std::string& QuestId() const { return questId_; }
    // The quest's progress: the saved record while it is active, else the element's last copy of it.
    const QuestState& Progress() const;
    bool IsCompleted() const { return completed_; }
    // The message type the element listens to now; none when it follows none.
    std::optional<ZelMessageType> SubscribedType() const { return subscribed_; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    QuestState& State();
    void Subscribe(ZelMessageType type);
    void Unsubscribe();
    void Count(const Message& message);
    // After the dialog has played, or when it has nothing to show: the quest goes on.
    void ContinueAfterDialog();
    void ShowTutorials() const;
    void LogFirstDisplay();
    bool IsDetailOpen() const;
    bool IsDetailClosed() const;
    bool IsDungeonQuest() const;

    std::string questId_;
    std::optional<QuestData> data_;
    // The element's copy of the state; the saved record is the one written while it exists.
    QuestState progress_;
    std::optional<ZelMessageType> subscribed_;
    bool languageSubscribed_ = false;
    bool completed_ = false;
    std::string iconKey_;
};

} // namespace game
