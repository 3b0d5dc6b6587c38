// The growth-fund popup.
#include "liveops/growth/GrowthPackPanel.h"

#include "core/container/ManagerExtension.h"
#include "core/text/GameUtils.h"
#include "data/accessors/offers/DataWrapperGrowthPack.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "engine/base/Log.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "liveops/growth/GrowthPackController.h"
#include "liveops/growth/GrowthPackElement.h"
#include "liveops/purchases/CustomPack.h"
#include "platform/FirebaseServiceController.h"

#include <utility>

namespace game {

// Opens the growth-fund popup over a fund's steps and keeps its rows in line with purchases and
// claims. Show reads the sheet and passes the steps to ShowSteps, which fills the rows, captions
// and buy button, starts the opening animation and subscribes to received items. Each such message
// makes Handle test whether every step is claimed, and if so the popup closes. A completed
// purchase sets up the rows again as bought. A missing sheet is logged and opens the popup with no
// steps.
void GrowthPackPanel::Show(const std::string& configFileName, const std::string& pack, int index) {
    auto steps = FirebaseServiceController::GetConfigData<GrowthPackData>(configFileName);
    if (!steps) engine::Log::Error("The growth fund's steps \"" + configFileName + "\" are missing");
    ShowSteps(steps.value_or(std::vector<GrowthPackData>{}), pack, index);
}

void GrowthPackPanel::ShowSteps(std::vector<GrowthPackData> steps, const std::string& pack, int index) {
    data = std::move(steps);
    packName = pack;
    const bool bought = DataWrapperIAP::HasBoughtPack(packName);
    if (data.size() > elements.size())
        engine::Log::Error("The growth fund has more steps than the popup has rows: the last are not shown");
    // Rows are reused from one fund to the next, so each is switched on or off every time. With 8
    // rows and 6 steps, rows 0 to 5 are filled and rows 6 and 7 are hidden.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        GrowthPackElement* row = elements[i].Get();
        if (row == nullptr) continue;
        row->gameObject()->SetActive(i < data.size());
        if (i < data.size()) row->InitData(data[i], packName, index);
    }
    // No figure comes back for a price of 0 or less; the caption is then emptied so that the
    // previous fund's percentage does not stay.
    const std::optional<int32_t> value = GrowthPackController::PackValue(data, packName);
    if (engine::Text* text = textSale.Get())
        text->text =
            value ? std::to_string(*value).append("% ").append(GameUtils::GetTranslateText("Value")) : "";
    if (engine::Text* text = textTotalEnergy.Get())
        text->text = GameUtils::GetTranslateText("des_growth_pack",
                                                 {std::to_string(GrowthPackController::TotalEnergy(data))});
    if (engine::Text* text = textTitle.Get())
        text->text = GameUtils::GetTranslateText("Growth Fund")
                         .append(" ")
                         .append(GrowthPackController::Numeral(index));
    gameObject()->SetActive(true);
    if (CustomPack* buy = btnBuy.Get()) {
        // The pack is set up before the button's productId is used for the price lookup below.
        buy->SetupPack(packName);
        buy->gameObject()->SetActive(!bought);
        if (engine::Text* caption = textPrice.Get()) {
            std::string line = GameUtils::GetTranslateText("Buy");
            // Without a store product the caption is just the word for buying, with no price.
            if (const engine::StoreProduct* product =
                    engine::PurchaseStore::Current().GetProduct(buy->productId))
                line.append(" ").append(product->localizedPriceString);
            caption->text = line;
        }
    }
    // The list cannot be scrolled while the popup scales in; the completion callback turns
    // scrolling on if the panel still exists.
    SetScrolling(false);
    engine::WeakRef<GrowthPackPanel> weak(this);
    ScaleIn(popup.Get()).OnComplete([weak] {
        if (GrowthPackPanel* live = weak.Get()) live->SetScrolling(true);
    });
    // This second pass needs the step that InitData stored in each row, and it follows SetupPack
    // on the buy button, to which the rows' own buy buttons forward their presses.
    for (std::size_t i = 0; i < elements.size() && i < data.size(); ++i)
        if (GrowthPackElement* row = elements[i].Get()) row->Init(bought);
    received_.Subscribe();
}

bool GrowthPackPanel::AllClaimed() const {
    // With no steps the loop finds nothing unclaimed, so an empty fund counts as fully claimed.
    for (const GrowthPackData& step : data)
        if (!DataWrapperGrowthPack::HasClaimedPack(step.id)) return false;
    return true;
}

void GrowthPackPanel::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnReceiveItem) return;
    engine::GameObject* body = popup.Get();
    // The active check keeps a message that arrives while the body is hidden from starting the
    // closing again.
    if (AllClaimed() && body != nullptr && body->activeInHierarchy()) OnClickClose();
}

void GrowthPackPanel::OnDisable() {
    received_.Unsubscribe();
}

void GrowthPackPanel::OnCompletePurchase() {
    // The rows are told outright that the fund is bought, so their buy buttons do not depend on a
    // fresh look at the purchase record.
    for (std::size_t i = 0; i < elements.size() && i < data.size(); ++i)
        if (GrowthPackElement* row = elements[i].Get()) row->Init(true);
    engine::WeakRef<GrowthPackPanel> weak(this);
    ManagerExtension::DelayInvoke(
        this,
        [weak] {
            if (GrowthPackPanel* live = weak.Get())
                if (CustomPack* buy = live->btnBuy.Get()) buy->gameObject()->SetActive(false);
        },
        0, true);
}

void GrowthPackPanel::OnClickClose() {
    // Movement is stopped before the list is disabled, so that no leftover scroll speed is carried
    // into the closing.
    if (engine::ScrollRect* list = scroll.Get()) list->StopMovement();
    SetScrolling(false);
    CloseWith(popup.Get());
}

void GrowthPackPanel::SetScrolling(bool on) {
    if (engine::ScrollRect* list = scroll.Get()) list->SetEnabled(on);
}

} // namespace game
