// A start-up gate: the splash screen moves on only once every gate it lists is valid.
#pragma once

namespace game {

class IPLayerValidionChecker {
public:
    virtual ~IPLayerValidionChecker() = default;
    virtual bool IsValid() = 0;
};

} // namespace game
