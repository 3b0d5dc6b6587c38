// A bomb standing on the map as a mineral: bought with gems on the spot, it greys the energy-cost minerals
// around it that its energy pack's budget covers, counts down three seconds, harvests them without their
// energy cost, gives the unused budget as energy, clears the fog around it and disappears until the daily
// respawn brings it back.
#pragma once

#include "data/records/sheets/GemToEnergy.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/minerals/Mineral.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Text;
} // namespace engine

namespace game {

class MineralBomb : public Mineral {
public:
    static constexpr const char* FALLBACK_PACK = "bomb_1";
    static constexpr int COUNTDOWN_FROM = 3;
    static constexpr double COUNTDOWN_STEP_SECONDS = 1.0; // real time
    static constexpr double HIDE_AFTER_SECONDS = 0.5;     // game time

    // Template data.
    std::string packId;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::Text> textGemOrigin; // the pack's price before the discount
    engine::WeakRef<engine::Text> textGemReal;   // the price paid: the bomb row's cost
    // The animator of the drawn bomb: "Activate_" + pack id when it starts, the trigger "Explode".
    engine::WeakRef<engine::Animator> animator;

    // Run time.
    std::vector<engine::WeakRef<Mineral>> mineralsToExplode;
    GemToEnergy pack;
    int sumEnergy = 0;
    bool hasActivate = false;

    void Init(engine::Vector2Int cell) override;
    void OnClick() override;
    void OnClickHarvest() override;
    // Starts the countdown when the price is held (either flag); ignored once it has started. The price is
    // paid with the blast, which finds it still held or does not go off.
    void CompleteHarvestResource(bool isExplode) override;

    // Greys the minerals the budget covers, nearest first, and keeps them.
    void DrawMineralRange();
    // Undoes the grey of every kept mineral while the bomb has not started (the bubble's closing calls it).
    void HideExplodeRange();
    engine::Routine CountDownExplode();

protected:
    void OnBubbleBuilt(HarvestMineralUI& bubble) override;

private:
    void ReleaseRange();
    void Explode();
    const CountObject& Price() const;
    bool CanPay() const;
    // "Not enough item" and the gem path.
    void RefusePrice();
    void CancelCountdown();

    // The energy cost of each kept mineral as it was when taken.
    std::vector<int> costs_;
};

} // namespace game
