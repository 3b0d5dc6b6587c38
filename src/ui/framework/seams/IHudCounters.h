// The HUD's counters as the places flying reward icons land on, and the dining table foods fly to on the
// home island.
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
    // The drawn dining table (its current level's visual) of the island shown; none without one.
    virtual engine::GameObject* DiningTable() const { return nullptr; }
};

} // namespace game
