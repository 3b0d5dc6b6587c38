// The HUD icon of one running ranking event: its button, its milestone dot, the player's rank and the time
// left; a tap opens the event's board.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "liveops/events/EventController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class LeaderboardIcon : public engine::Component {
public:
    using UserData = Pelk::Event::EventController::UserData;

    // The first explanation of ranking events, played through the dialog controller's reservation.
    static constexpr const char* FIRST_DIALOG = "dialog_ranking1";
    // 1 once the player has tapped any event icon on this installation.
    static constexpr const char* CLICK_PREF = "event_ranking_click_icon";
    // How long the board's loading icon waits for the board.
    static constexpr float BOARD_TIMEOUT_SECONDS = 3;

    // Template data.
    engine::WeakRef<engine::GameObject> button; // the clickable body
    engine::WeakRef<engine::GameObject> noti;   // the milestone dot
    engine::WeakRef<engine::Text> textTop;
    engine::WeakRef<engine::Text> textCountDown;

    // An empty trigger point does nothing; otherwise the set-up task starts: a finished event hides the
    // icon, a running one waits for its record, shows its button, explains itself once, and asks the back end
    // for its board and the player's rank.
    void Init(const std::string& triggerPoint);
    // Shows the rank and starts the countdown again.
    void SetupData(int top);
    // The dot shows exactly when a milestone of the running event is reached and not claimed.
    void CheckNotiActive();
    // The board opens and asks for its rows; the first tap on any event icon is logged once.
    void OnClick();
    // A board reply: the board's rows, then the icon's rank.
    void UpdateState(const std::vector<UserData>& rows);

    // The 1-based place of the first row of the player; none without one.
    static std::optional<int> RankOf(const std::vector<UserData>& rows);

    const std::string& triggerPoint() const { return triggerPoint_; }
    // The rank last shown; none before the board answered with the player's row.
    std::optional<int> rank() const { return rank_; }

private:
    engine::Routine SetUp();
    engine::Routine CountDown();
    void AskForBoard(bool forBoard);

    std::string triggerPoint_;
    std::optional<int> rank_;
    engine::RoutineHandle setUp_;
    engine::RoutineHandle countDown_;
};

} // namespace game
