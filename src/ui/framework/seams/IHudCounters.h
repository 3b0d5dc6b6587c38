// The HUD's counters as the places flying reward icons land on.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

enum class HudCounter { Bag, Gem, Energy, Exp, Build };

class IHudCounters {
public:
    virtual ~IHudCounters() = default;
    // The counter's icon; none when the HUD has no such icon.
    virtual engine::GameObject* CounterIcon(HudCounter counter) const = 0;
};

} // namespace game
