// The growth-fund popup: the steps of the fund on offer with their claims, its value, its total energy and
// the buy button; it closes itself once every step is claimed. Popup: one lazily made instance per scene,
// reached through Instance().
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "data/records/sheets/GrowthPackData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

#include <string>
#include <vector>

namespace engine {
class ScrollRect;
class Text;
} // namespace engine

namespace game {

class CustomPack;
class GrowthPackElement;

class GrowthPackPanel : public BasePopup<GrowthPackPanel>, public IMessageHandle {
public:
    static constexpr const char* TEMPLATE_NAME = "GrowthPackPanel";

    // Template data.
    engine::WeakRef<engine::ScrollRect> scroll;
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<CustomPack> btnBuy;
    std::vector<engine::WeakRef<GrowthPackElement>> elements;
    engine::WeakRef<engine::Text> textSale;
    engine::WeakRef<engine::Text> textTotalEnergy;
    engine::WeakRef<engine::Text> textTitle;
    engine::WeakRef<engine::Text> textPrice; // the buy button's caption: "Buy" and the store's price

    // Run time: the shown fund's steps and pack.
    std::vector<GrowthPackData> data;
    std::string packName;

    // Opens the fund whose steps the sheet `configFileName` holds.
    void Show(const std::string& configFileName, const std::string& pack, int index);
    // The same over steps already read.
    void ShowSteps(std::vector<GrowthPackData> steps, const std::string& pack, int index);
    void Handle(const Message& message) override;
    void OnDisable() override;
    // The buy button's completion: every row as bought, and the buy button hidden at the next frame.
    void OnCompletePurchase();
    void OnClickClose();

    bool AllClaimed() const;

private:
    void SetScrolling(bool on);

    BusSubscription received_{this, {ZelMessageType::OnReceiveItem}};
};

} // namespace game
