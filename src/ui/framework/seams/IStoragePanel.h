// The storage popup as the storage building opens it.
#pragma once

namespace game {

class IStoragePanel {
public:
    virtual ~IStoragePanel() = default;
    // Opens on the first tab with fresh counts and capacity.
    virtual void Show() = 0;
};

} // namespace game
