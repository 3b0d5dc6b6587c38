// What every timed sale panel shares: the pack on offer, its start stamp in the player preferences, and
// whether it still runs. A sale panel is a component of its tab's body inside the sale collection popup.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/purchases/Pack.h"
#include "liveops/sales/SaleElement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class CustomPack;

class BaseSalePopup : public engine::Component {
public:
    using SpawnCallback = std::function<void(BaseSalePopup*)>;

    // Scene data: the cell of the main currency, the cells of the other items in order (a pack must list
    // no more other items than there are cells), the discount line ("30%\nMore") and the buy button.
    engine::WeakRef<SaleElement> mainElement;
    std::vector<engine::WeakRef<SaleElement>> sideElements;
    engine::WeakRef<engine::Text> textSale;
    engine::WeakRef<CustomPack> buttonBuy;

    // Once, when the collection popup is made: re-bases an old start stamp, takes the stored pack and ends
    // or restarts a sale found expired (each sale by its own rule). `onNewSpawn` is run when the sale starts
    // during play.
    virtual void Initialize(SpawnCallback onNewSpawn);
    // The sale runs: its pack key is set and time is left.
    virtual bool IsActive() const;
    // 0 without a pack; else the pack's lifeTime plus the start stamp minus now (negative once over).
    virtual int GetTimeLeftInSecond() const;
    const Pack* ActivePack() const { return activePack_ ? &*activePack_ : nullptr; }
    void SetActivePack(const Pack* pack);
    // Ends the panel's showing: the energy and gem sales also clear their keys.
    virtual void Hide();

    // The preference keys: the class name holds the pack name, "_timeStamp" its start.
    virtual const char* SaleKey() const = 0;
    std::string TimeStampKey() const { return std::string(SaleKey()) + "_timeStamp"; }
    std::string ShowTimeStampKey() const { return std::string(SaleKey()) + "_showtimeStamp"; }

    // The buy button was tapped; a purchase of the pack was granted.
    virtual void LogClickBuy() {}
    virtual void LogSuccessBuy(const std::string& /*packName*/) {}
    // After a purchase of this sale's pack: the sale ends.
    virtual void OnBought(const std::string& packName);

    void OnEnable() override;

protected:
    // The item that fills the main cell ("ss_000" energy, "ss_001" gems).
    virtual const char* MainItem() const = 0;
    // Clears the pack, its name and both stamps.
    void ClearSale();
    // Starts the sale on `pack` now.
    void StartSale(const Pack& pack);
    void AnnounceDeactivateNextFrame();
    // Takes the pack named by the key; none (logged) when the pack list has no such pack.
    bool LoadStoredPack();
    // The rule each sale applies to a stored sale found over at start-up.
    virtual void OnExpiredAtStart() {
        ClearSale();
        gameObject()->SetActive(false);
    }
    // Whether showing the panel re-reads the pack from its key (the quest gem sale keeps its own).
    virtual bool ReloadsPackOnShow() const { return true; }
    // The stored pack is missing from the pack list at start-up.
    virtual void OnMissingPackAtStart() {}
    // What showing adds before the cells are filled (the quest gem sale's titles).
    virtual void OnShowPack(const Pack& /*pack*/) {}
    // Binds the buy button to the pack on offer; its tap and its completion reach this panel once.
    void BindBuyButton();
    // The main cell and the side cells filled from the pack's items.
    void FillCells(const Pack& pack);

    SpawnCallback onNewSpawn_;
    std::optional<Pack> activePack_;

private:
    bool buyHooked_ = false;
};

} // namespace game
