// The end-of-event reward popup of the ranking events: one page per ended event with its final rank, its
// cup, the rank reward and the milestone rewards. The pages of events that end together wait in line
// behind the one shown. The rewards are in the saved state before a page is handed over: the popup shows
// them and lets them fly to the HUD when it is closed.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/WeakRef.h"
#include "liveops/events/LeaderboardScreens.h"
#include "ui/framework/BasePopup.h"

#include <deque>
#include <functional>
#include <vector>

namespace engine {
class GridLayoutGroup;
class ScrollRect;
class Text;
} // namespace engine

namespace game {

class PopupGiftElement;

class LeaderboardRewardPanel : public BasePopup<LeaderboardRewardPanel>, public ILeaderboardRewardPopup {
public:
    static constexpr float SCROLL_STEP = 0.1f; // of the milestone strip's horizontal range

    // Template data.
    engine::WeakRef<engine::GameObject> popup;                        // the node that scales
    std::vector<engine::WeakRef<PopupGiftElement>> rewardTopElements; // the rank reward's slots
    engine::WeakRef<engine::GameObject> milestoneElementHolder;
    ObjectTemplate rewardElementTemplate; // a PopupGiftElement
    engine::WeakRef<engine::Text> textTop;
    std::vector<engine::WeakRef<engine::GameObject>> cups; // index 0 for rank 1
    engine::WeakRef<engine::GameObject> scrollRewards;
    engine::WeakRef<engine::GameObject> btnBack;
    engine::WeakRef<engine::GameObject> btnNext;
    engine::WeakRef<engine::ScrollRect> itemReward;
    engine::WeakRef<engine::GridLayoutGroup> rewardLayout;

    // Opens the page, or queues it while the popup is up; onClose joins the callbacks of the final close.
    void Show(const LeaderboardRewardPage& page, std::function<void()> onClose) override;
    void Hide() override;
    // Sets up one page: the cup and rank, the rank-reward slots, a fresh slot per milestone reward.
    void InitPanel(const LeaderboardRewardPage& page);
    // The claim button: the page's rewards fly to the HUD, then the next page opens or the popup closes.
    void OnClickClose();
    void ScrollToNext();
    void ScrollToPrevious();

    void Start() override;

    // Run time.
    const std::vector<CountObject>& topRewards() const { return topRewards_; }
    const std::vector<CountObject>& mileStoneRewards() const { return mileStoneRewards_; }
    const std::vector<engine::WeakRef<PopupGiftElement>>& mileStoneElements() const {
        return mileStoneElements_;
    }
    std::size_t WaitingPages() const { return rewardDatas_.size(); }

private:
    void Scroll(float by);
    void FinishClose();

    std::vector<engine::WeakRef<PopupGiftElement>> mileStoneElements_;
    std::vector<CountObject> topRewards_;
    std::vector<CountObject> mileStoneRewards_;
    std::deque<LeaderboardRewardPage> rewardDatas_;
    std::vector<std::function<void()>> onClosePopup_;
    bool closing_ = false;
};

} // namespace game
