// The session timer: one foreground stretch, reported at every pause and at quit; never saved.
#include "gameservices/duration/VornSessionTime.h"

#include "engine/io/PlayerPrefs.h"
#include "gameservices/duration/ClientTimeCount.h"

namespace Vorn {

// Times a single fixed key on the shared instance and adds the marked pause seconds collected by
// the base class. Loading or Restart opens a session and GetDuration closes it, so a further
// reading counts no play time until the session is started again.
VornSessionTime::VornSessionTime()
    : ManualPauseDuration(KEY_DATA, Core::VornDurationMode::SingleKey, false, &ClientTimeCount) {}

void VornSessionTime::OnLoadGame() {
    ManualPauseDuration::OnLoadGame();
    Restart();
}

void VornSessionTime::Start() {
    GetInstance().Start(std::string(SESSION_KEY));
}

void VornSessionTime::Restart() {
    VornSessionTime& session = GetInstance();
    session.RemoveKey(SESSION_KEY);
    session.Start(std::string(SESSION_KEY));
}

std::int32_t VornSessionTime::GetDuration() {
    VornSessionTime& session = GetInstance();
    // The sum is made in 64 bits and then capped, so a large pause total cannot overflow; 40
    // played and 15 paused give 55.
    const std::int64_t seconds = static_cast<std::int64_t>(session.End(SESSION_KEY)) + session.totalPauseTime;
    session.totalPauseTime = 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(seconds, INT32_MAX));
}

bool VornSessionTime::IsFirstSessionTime() {
    // Only the key's presence matters; the stored 0 is not read here.
    if (engine::PlayerPrefs::HasKey(FIRST_SESSION_KEY)) return false;
    engine::PlayerPrefs::SetInt(FIRST_SESSION_KEY, 0);
    return true;
}

} // namespace Vorn
