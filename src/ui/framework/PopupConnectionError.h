// The connection-error panel's component: its reconnect control has no effect (the game clock's own prompt
// is what retries).
#pragma once

#include "engine/scene/Component.h"

namespace game {

class PopupConnectionError : public engine::Component {
public:
    void Reconnect() {}
};

} // namespace game
