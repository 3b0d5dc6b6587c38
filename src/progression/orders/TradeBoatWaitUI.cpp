// The wait popup of the away order source.
#include "progression/orders/TradeBoatWaitUI.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/save/DataController.h"
#include "engine/ui/canvas/Text.h"
#include "progression/orders/OrderSourceObject.h"
#include "ui/framework/seams/IShortfallPaths.h"

namespace game {

int TradeBoatWaitUI::Price(int32_t secondsLeft) {
    if (secondsLeft <= 0) return 0;
    return (secondsLeft + SECONDS_PER_GEM - 1) / SECONDS_PER_GEM;
}

void TradeBoatWaitUI::Show(std::function<void()> endTime) {
    closing_ = false;
    OpenWith(popup.Get());
    StopCoroutine(price_);
    price_ = StartCoroutine(PriceCountDown());
    onEndTime = std::move(endTime);
}

engine::Routine TradeBoatWaitUI::PriceCountDown() {
    const OrderSourceState* state = DataWrapperOrder::GetOrderSource(SOURCE_ID);
    int32_t left = state != nullptr
                       ? state->initTimeStamp + OrderSourceObject::CYCLE_SECONDS - TimeManager::UnixTimeNow()
                       : 0;
    while (true) {
        if (left <= 0) {
            price_ = {}; // this routine ends here; the close must not stop it from inside
            OnClickClose();
            co_return;
        }
        --left;
        if (engine::Text* gem = textGem.Get()) gem->text = std::to_string(Price(left));
        co_await engine::WaitSecondsRealtime{1};
    }
}

int TradeBoatWaitUI::ShownPrice() const {
    const engine::Text* gem = textGem.Get();
    int price = 0;
    if (gem != nullptr)
        for (char c : std::string(gem->text)) {
            if (c < '0' || c > '9') break;
            price = price * 10 + (c - '0');
        }
    return price;
}

void TradeBoatWaitUI::OnClickEnd() {
    if (closing_) return;
    const int price = ShownPrice();
    if (DataWrapperItem::Gem() < price) {
        if (IShortfallPaths* hud = Seam<IShortfallPaths>::Instance()) hud->OnClickAddGem();
        return;
    }
    DataWrapperItem::SetGem(DataWrapperItem::Gem() - price);
    DataWrapperOrder::RenewOrderSource(SOURCE_ID, {4, 3, 2, 1});
    OnClickClose();
    if (std::function<void()> done = std::move(onEndTime)) done();
    onEndTime = {};
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void TradeBoatWaitUI::OnClickClose() {
    if (closing_) return;
    closing_ = true;
    StopCoroutine(price_);
    CloseWith(popup.Get());
}

void TradeBoatWaitUI::OnDisable() {
    StopCoroutine(price_);
    closing_ = false;
}

} // namespace game
