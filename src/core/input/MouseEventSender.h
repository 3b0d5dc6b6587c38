// Forwards the pointer notices of its object's touch shape to callbacks the scene binds; the
// up-as-button one only for a clean click that no interface element covers.
#pragma once

#include "engine/scene/Component.h"
#include "engine/world2d/ContactListener2D.h"

#include <functional>

namespace game {

class MouseEventSender : public engine::Component, public engine::ShapePointerListener {
public:
    using Callback = std::function<void()>;
    Callback onMouseOver;
    Callback onMouseUp;
    Callback onMouseDrag;
    Callback onMouseDown;
    Callback onMouseEnter;
    Callback onMouseExit;
    Callback onMouseUpAsButton;

    void OnMouseOver() override { Send(onMouseOver); }
    void OnMouseUp() override { Send(onMouseUp); }
    void OnMouseDrag() override { Send(onMouseDrag); }
    void OnMouseDown() override { Send(onMouseDown); }
    void OnMouseEnter() override { Send(onMouseEnter); }
    void OnMouseExit() override { Send(onMouseExit); }
    void OnMouseUpAsButton() override;

private:
    static void Send(const Callback& callback) {
        if (callback) callback();
    }
};

} // namespace game
