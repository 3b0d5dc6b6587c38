// The selection outline of a map object.
#pragma once

namespace game {

class IOutlineGridObject {
public:
    virtual ~IOutlineGridObject() = default;

    // Shows or hides the outline.
    virtual void SetOutline(bool isActive) = 0;
};

} // namespace game
