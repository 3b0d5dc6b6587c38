// The screen of one island's side-quest pass: the task tab where met tasks are claimed for points and unmet
// ones searched, the reward tab with the ladder of milestone buttons, the bar that turns claimed points
// into milestones with its animation, the countdown, the premium offer and the travel to the island. Made
// inactive by the pass icon from its content address and opened by it. Scene service of the map scene:
// the newest panel is reached through Instance(); the pass icon keeps its own.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "core/pool/ObjectPool.h"
#include "data/records/sheets/SideQuestMapData.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class CustomPack;
class SideQuestElement;
class SideQuestRewardButton;
struct SideQuestState;

class SideQuestPanel : public SceneService<SideQuestPanel>, public IMessageHandle {
public:
    static constexpr const char* TUTORIAL_ADDRESS = "SideQuestTutorial";
    static constexpr const char* TUTORIAL_ANIMATION = "lvl1";
    static constexpr const char* ENTER_ISLAND_PREF = "enter_island_";
    static constexpr double SCALE_SECONDS = 0.5;
    static constexpr double INFO_SECONDS = 0.25;
    static constexpr double FILL_SECONDS = 1.0;
    static constexpr double RESET_SECONDS = 0.5;
    static constexpr double PASS_PAUSE_SECONDS = 1.5;
    static constexpr double SCROLL_DELAY = 0.25;
    static constexpr float SCROLL_CLOSE_ENOUGH = 0.02f;
    static constexpr float POINT_FLIGHT_SECONDS = 1.0f;

    // Template data, in order.
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::GameObject> elementHolder;
    engine::WeakRef<engine::GameObject> btnRewardHolder;
    engine::WeakRef<engine::GameObject> bg;
    engine::WeakRef<engine::GameObject> panelActivated;
    engine::WeakRef<CustomPack> btnBuyPack;
    engine::WeakRef<engine::Button> btnGo;
    std::vector<engine::WeakRef<engine::GameObject>> tabs;
    engine::WeakRef<engine::GameObject> popupInfo;
    engine::WeakRef<engine::GameObject> notiTask;
    engine::WeakRef<engine::GameObject> notiReward;
    ObjectTemplate elementTemplate;
    ObjectTemplate btnRewardTemplate;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::Text> textInfo;
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::Text> textMilestone;
    engine::WeakRef<engine::Text> textPackDes;
    engine::WeakRef<engine::Image> iconPack;
    engine::WeakRef<engine::Image> iconProgressReward;
    engine::AudioClipPtr appearClip;
    engine::AudioClipPtr disappearClip;
    engine::WeakRef<engine::Slider> sliderProgress;
    ObjectTemplate passiveTutTemplate;
    engine::WeakRef<engine::ScrollRect> itemsReward;
    // The task list's view, scrolled to its top on opening when a task waits for its claim.
    engine::WeakRef<engine::ScrollRect> scrollTasks;

    // Run time.
    engine::WeakRef<engine::GameObject> passiveTutObject;
    engine::WeakRef<engine::GameObject> popupTutorial;
    std::vector<engine::WeakRef<SideQuestElement>> elements;
    std::vector<engine::WeakRef<SideQuestRewardButton>> rewardElements;
    std::optional<SideQuestMapData> data;
    int mapId = 0;

    // The island's saved pass, looked up at each call; none when there is none.
    SideQuestState* State() const;
    bool HasUnlockPremium() const;
    bool IsBuilt() const { return data.has_value(); }

    // The countdown text for r seconds left (r > 0).
    static std::string CountdownText(int64_t remaining);

    // Builds the panel once.
    void Initialize(int id);
    // Opens it; a non-empty id other than the panel's island (as decimal text) is ignored.
    void Show(const std::string& mapID);
    void OnClickClose();
    void OnClickTab(int tabId);
    void OnClickGo();
    void OnClickTutorial();
    void OnShowInfo(SideQuestRewardButton* button, bool isPremium);
    // The row's claim: its points join the pass and fly to the bar.
    void OnCompleteQuest(SideQuestElement* row);
    void StartScrollToNewest();
    void CheckNotiTaskActive();
    void CheckNotiRewardActive();
    void CheckShowPassiveTut();

    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CountDown();
    engine::Routine Progress();
    engine::Routine ScrollToNewest();
    void FindSource(const std::string& id);
    void RefreshTexts();
    void RefreshButtons();
    void BuildTutorialPopup();
    int MilestonePoint(int milestone) const;

    bool subscribed_ = false;
    engine::RoutineHandle scrolling_;
};

} // namespace game
