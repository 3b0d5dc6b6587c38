// One task row of the pass panel: the task's text, picture, progress and points, the claim of a met task
// and the find offer of an unmet one. Made by the panel from its row template, bound with InitData.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/sheets/QuestData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <functional>
#include <string>

namespace game {

struct SideQuestElementState;

class SideQuestElement : public engine::Component, public IMessageHandle {
public:
    static constexpr const char* PASSIVE_TUT_PREF = "side_quest_passive_tut_1";
    static constexpr float CLAIMED_ALPHA = 0.7f;

    // Template data.
    engine::WeakRef<engine::Image> iconReward;
    engine::WeakRef<engine::Text> textDescription;
    engine::WeakRef<engine::Text> textRewardQuantity;
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::CanvasGroup> canvasGroup;
    engine::WeakRef<engine::GameObject> bgComplete;
    engine::WeakRef<engine::GameObject> rewardGroup;
    engine::WeakRef<engine::GameObject> tick;
    engine::WeakRef<engine::GameObject> iconFind;
    engine::WeakRef<engine::GameObject> textClaim;
    engine::WeakRef<engine::GameObject> textReward;

    // Run time.
    std::function<void(SideQuestElement*)> onClickComplete;
    std::function<void(const std::string&)> onClickFind;
    QuestData Data;

    // The task's saved state, looked up at each call; none once the pass is completed.
    SideQuestElementState* State() const;
    bool IsMet() const;
    bool IsClaimed() const;

    void InitData(const QuestData& task, std::function<void(SideQuestElement*)> onComplete,
                  std::function<void(const std::string&)> onFind);
    void UpdateText();
    // Refresh: alpha, place in the list, progress and which marks show.
    void Init();
    void OnClickFind();
    // The claim; nothing for a task already claimed or not met.
    void OnClickComplete();

    void Handle(const Message& message) override;
    void OnDestroy() override;

private:
    void Unsubscribe(ZelMessageType type);

    bool languageSubscribed_ = false;
    bool progressSubscribed_ = false;
};

} // namespace game
