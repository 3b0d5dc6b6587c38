// The move bar as the objects being moved or placed use it: they show it, give up a move in progress, and
// add the callbacks its Yes, No and Flip run.
#pragma once

#include <functional>

namespace game {

class IMoveBar {
public:
    virtual ~IMoveBar() = default;
    virtual void Show() = 0;
    virtual void No() = 0;
    virtual void SubscribeYesCallBack(std::function<void()> action) = 0;
    virtual void SubscribeNoCallBack(std::function<void()> action) = 0;
    virtual void SubscribeFlipCallBack(std::function<void()> action) = 0;
};

} // namespace game
