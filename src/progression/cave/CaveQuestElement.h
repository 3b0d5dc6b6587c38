// One row of the cave quest panel, and the quest's tracker: it counts the bus message its quest type
// follows, shows the progress, turns claimable when the goal is met and, on its claim, pays the quest's cave
// experience. A pooled row of the panel, bound to a saved quest with InitData and reset when recycled.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"
#include "data/records/saved/CaveQuestState.h"
#include "data/records/sheets/CaveQuestData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class CaveQuestElement : public engine::Component, public IMessageHandle {
public:
    static constexpr double ICON_SECONDS = 0.25;
    // The cave-experience icons' flight into the panel's bar.
    static constexpr float EXP_FLIGHT_SECONDS = 1.0f;
    static constexpr const char* CAVE_EXP_ITEM = "ss_005";

    // Scene data, in order.
    engine::WeakRef<engine::Image> icon; // the goal's picture
    engine::WeakRef<engine::GameObject> iconFind;
    engine::WeakRef<engine::GameObject> bgComplete; // shown while the goal is met and unclaimed
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::Text> textReward;
    engine::WeakRef<engine::Text> textDescription;
    engine::WeakRef<engine::GameObject> iconReward; // where the flying experience icons start
    engine::WeakRef<engine::Slider> progressSlider;
    engine::WeakRef<engine::Button> btnClaim;

    // Run time: the message counted, the panel's callback at a claim, whether the goal is met and waits
    // for its claim, the goal's total and the target of the last find.
    ZelMessageType listenerType = ZelMessageType::OnDataChange;
    std::function<void(CaveQuestElement*)> onComplete;
    bool hasDone = false;
    int maxCount = 0;
    std::string id;

    // Binds the row to a saved quest (none: the row hides). A quest without a sheet row is dropped from
    // the saved list and its row hidden at the bottom.
    void InitData(const CaveQuestState* progress, std::function<void(CaveQuestElement*)> onCompleteQuest);
    void Handle(const Message& message) override;
    // Whether the goal is met and unclaimed; announces it every time it is.
    bool CheckComplete();
    void CompleteQuest();
    // The shown progress; it no longer changes once the goal is met.
    void UpdateProgress(int progress, int requirement);
    void UpdateDescription();
    void GetIcon(const std::string& itemId, int count);
    // Back to an unbound row, as the pool keeps it.
    void ResetQuest();
    void OnClickFind();
    void OnClickClaim();

    // The quest's sheet row; none before binding or when the row is gone.
    const CaveQuestData* Data() const { return data_ ? &*data_ : nullptr; }
    void SetData(const CaveQuestData& data) { data_ = data; }
    // The bound quest's id; empty while unbound.
    const std::string& QuestId() const { return questId_; }
    // The quest's state: the saved record while it is active, else the row's last copy; none while unbound.
    const CaveQuestState* Progress() const;
    // The message type the row counts now; none when it counts none.
    std::optional<ZelMessageType> SubscribedType() const { return subscribed_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    CaveQuestState* State();
    void Count(const Message& message);
    void Subscribe(ZelMessageType type);
    void Unsubscribe();
    void SubscribeLanguage();
    void UnsubscribeLanguage();

    std::string questId_;
    std::optional<CaveQuestData> data_;
    // The row's copy of the state, read once the saved one has been removed by the claim.
    std::optional<CaveQuestState> progress_;
    std::optional<ZelMessageType> subscribed_;
    bool languageSubscribed_ = false;
    std::string iconKey_;
    std::string description_;
};

} // namespace game
