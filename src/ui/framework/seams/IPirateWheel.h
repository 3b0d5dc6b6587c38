// The pirate wheel as the wheel building reaches it.
#pragma once

namespace game {

class IPirateWheel {
public:
    virtual ~IPirateWheel() = default;
    // Opens the wheel: today's spins, the milestone track and the day's countdown.
    virtual void Show() = 0;
};

} // namespace game
