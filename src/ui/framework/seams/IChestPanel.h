// The chest panel as a chest on the map opens it and hands it the rewards it paid for.
#pragma once

#include "data/records/saved/CountObject.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class IChestPanel {
public:
    // The source under which a chest's rewards are counted as earned.
    static constexpr const char* EARN_SOURCE = "open_chest";

    virtual ~IChestPanel() = default;
    // Opens on that chest; `onOpen` runs when the player presses open.
    virtual void Show(const std::string& chestId, std::function<void()> onOpen) = 0;
    // Whether the panel has its opening view, which plays the opening and grants the rewards.
    virtual bool HasOpeningView() const = 0;
    // The chest has been paid for: the opening view starts with its rewards.
    virtual void PopupGiftInit(const std::vector<CountObject>& rewards) = 0;
};

} // namespace game
