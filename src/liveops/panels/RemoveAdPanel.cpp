// The remove-ads offer.
#include "liveops/panels/RemoveAdPanel.h"

#include "core/clock/TimeManager.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/ads/RemoveAdController.h"

namespace game {

void RemoveAdPanel::ShowPanel(std::function<void()> onClose, bool isAdsFullActive) {
    adsFullActive = isAdsFullActive;
    if (isAdsFullActive) {
        // Shown in an interstitial's place: the next one is an interstitial again, until tomorrow.
        engine::PlayerPrefs::SetInt(RemoveAdController::REMOVE_SHOW_FIRST, 0);
        engine::PlayerPrefs::SetInt(RemoveAdController::FIRST_SHOW_PANEL, TimeManager::UnixTimeNow());
    }
    if (onClose) onClose_.push_back(std::move(onClose));
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
}

void RemoveAdPanel::Close() {
    // The actions run once, whichever way the panel closes.
    auto actions = std::move(onClose_);
    onClose_.clear();
    auto runAll = [actions] {
        for (const auto& action : actions)
            if (action) action();
    };
    if (engine::GameObject* frame = popup.Get()) {
        CloseWith(frame, runAll);
    } else {
        gameObject()->SetActive(false);
        runAll();
    }
}

} // namespace game
