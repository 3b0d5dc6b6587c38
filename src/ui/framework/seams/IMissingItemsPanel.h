// The popup that offers a list of missing items for gems, as the animals open it.
#pragma once

#include "data/records/saved/CountObject.h"

#include <functional>
#include <vector>

namespace game {

class IMissingItemsPanel {
public:
    virtual ~IMissingItemsPanel() = default;
    virtual void Init(std::vector<CountObject> items, std::function<void()> onClick,
                      std::function<void()> onAppear, std::function<void()> onClose) = 0;
};

} // namespace game
