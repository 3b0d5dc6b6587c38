// The energy flash sale: a popup of its own that a harvest refused for lack of energy opens, offering the
// player segment's "flash_energy_" pack a limited number of times per UTC day. Popup: one lazily made
// instance per scene, reached through Instance() (and from the map through Seam<IFlashSale>).
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IFlashSale.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

class CustomPack;
struct Pack;

class FlashSale : public BasePopup<FlashSale, IFlashSale> {
public:
    static constexpr const char* idPrefix = "flash_energy_";
    static constexpr const char* SHOW_STAMP_KEY = "FlashSale_showtimeStamp";
    static constexpr const char* BOUGHT_TODAY_KEY = "FlashSale_boughttoday";
    static constexpr const char* ENERGY_DIALOG = "d_energy";
    static constexpr const char* ENERGY_TUTORIAL = "tt_energy";
    static constexpr double SHOW_SECONDS = 0.5;
    static constexpr double BACK_SECONDS = 0.25;

    // Scene data. The background is the popup's own object: the offer is up while it is.
    engine::WeakRef<engine::GameObject> btnCloseMainPanel;
    engine::WeakRef<engine::GameObject> textEnergyHolder; // its active texts show the energy amount
    engine::WeakRef<engine::Text> textSale;
    engine::WeakRef<engine::GameObject> mainPopup;
    engine::WeakRef<engine::GameObject> confirmPopup;
    engine::WeakRef<CustomPack> buttonBuy;
    engine::WeakRef<CustomPack> buttonBuyConfirm;
    // The pack number for each player segment 0..6.
    std::array<int, 7> idSuffix{1, 2, 3, 4, 4, 4, 4};

    // The offer is up.
    bool IsActive() const;
    // The pack the player's segment is offered.
    std::string PackName() const;
    // Opens the offer when both energy lessons were played, no energy sale runs, the day's quota is not
    // used up and the pack's cooldown has passed since the last offer of the same UTC day.
    void CheckSpawn() override;

    void OnClickClose();
    void OnClickCloseConfirmPopup();
    void OnClickNo();
    void OnClickBuyNow();
    void OnBuyIAP(const std::string& packName);
    void CloseAfterBought();

    void Initialize() override;

private:
    engine::GameObject* Background() { return gameObject(); }
    void Shrink(engine::GameObject* node, double seconds, std::function<void()> then);
    void Grow(engine::GameObject* node, double seconds);
    void HookPurchase(CustomPack* button);
};

} // namespace game
