// The remove-ads offer, opened in place of an interstitial: whoever opens it may add actions that run
// when it closes.
#pragma once

#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

#include <functional>
#include <vector>

namespace game {

class RemoveAdPanel : public BasePopup<RemoveAdPanel> {
public:
    // Template values.
    engine::WeakRef<engine::GameObject> popup; // the node that scales

    // Whether the panel stands for a replaced interstitial.
    bool adsFullActive = false;

    void ShowPanel(std::function<void()> onClose, bool isAdsFullActive);
    void Close();

private:
    std::vector<std::function<void()>> onClose_;
};

} // namespace game
