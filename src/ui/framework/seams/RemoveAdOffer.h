// The remove-ads offer that a building shows in place of an interstitial. The panel belongs to live
// operations, above the map objects; the island's interface fills the slot when it is built.
#pragma once

#include <functional>
#include <utility>

namespace game {

class RemoveAdOffer {
public:
    using Show = std::function<void(std::function<void()> onClose, bool isAdsFullActive)>;

    // Opens the offer; nothing while the slot is empty.
    static void Open(std::function<void()> onClose, bool isAdsFullActive) {
        if (show_) show_(std::move(onClose), isAdsFullActive);
    }
    static void Fill(Show show) { show_ = std::move(show); }
    static bool IsFilled() { return static_cast<bool>(show_); }
    static void Clear() { show_ = nullptr; }

private:
    static inline Show show_;
};

} // namespace game
