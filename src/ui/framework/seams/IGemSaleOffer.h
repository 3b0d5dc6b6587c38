// The gem sale of the sale collection as a supply on the map offers it when the gems held fall short.
#pragma once

namespace game {

class IGemSaleOffer {
public:
    static constexpr const char* SHOW_STAMP_KEY = "SaleGem_showtimeStamp";

    virtual ~IGemSaleOffer() = default;
    // Starts the gem sale when it does not run; whether it started.
    virtual bool ActivateGemSale() = 0;
    // Opens the collection on the gem sale.
    virtual void ShowGemSale() = 0;
};

} // namespace game
