// The daily quests' popup: a row per quest of today, the claimed count out of five with its bonus box, and
// the time left until the quests change at the next UTC midnight. Made on first read (BasePopup).
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "core/pool/ObjectPool.h"
#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "progression/daily/DailyQuestElement.h"
#include "ui/framework/BasePopup.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class PopupGift;
class PopupGiftInfo;

class DailyQuestPanel : public BasePopup<DailyQuestPanel>, public IMessageHandle {
public:
    static constexpr int QUEST_COUNT = 5;
    static constexpr int BOX_ID = 3;
    static constexpr const char* BOX_SOURCE = "daily_quest";
    static constexpr const char* BOX_SOURCE_SUB = "Ingame";
    // The bonus box for five claims, in display order.
    static const std::array<CountObject, 3> rewards;

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the window
    engine::WeakRef<engine::GameObject> boxOpened;
    engine::WeakRef<engine::GameObject> boxClose;
    engine::WeakRef<engine::Slider> progressSlider;
    std::vector<engine::WeakRef<DailyQuestElement>> elements; // row 0 is in the scene
    ObjectTemplate elementTemplate;                           // what row 0 was made from: more rows
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<PopupGiftInfo> popupGiftInfo;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<PopupGift> popupGift;
    engine::AudioClipPtr rewardClip;

    DailyQuestPanel()
        : completeSubscription_(this, {ZelMessageType::OnCompleteDailyQuest}) {}

    // The one-time set-up, from level 5 on; below it the panel stays without its state.
    void Initialize() override;
    // Opens the panel (setting it up first when it has not been); below level 5 it stays closed.
    void Show();
    void OnClickReward();
    void OnClickClose();
    // Developer action: every kind of the catalogue as today's quests, each listening.
    void Test();

    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether the set-up has run (the day's state is read from the saved record each time: a cloud copy
    // replaces the record).
    bool hasState() const { return hasState_; }
    // The time left shown by the countdown for a clock reading `now` and the midnight aimed at, which
    // moves on one day once passed.
    static std::string CountDownText(int64_t now, int64_t& target);

private:
    void ResetElements();
    void InitPanel();
    DailyQuestElement* Row(std::size_t index);
    engine::Routine CountDown();
    // The bonus box for the fifth claim, through the shared reward popup.
    void OpenBonusBox();

    bool hasState_ = false;
    BusSubscription completeSubscription_;
    engine::RoutineHandle countDown_;
};

} // namespace game
