// When the remove-ads offer takes an interstitial's place.
#include "liveops/ads/RemoveAdController.h"
#include "core/clock/TimeManager.h"
#include "engine/io/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using game::RemoveAdController;
using game::TimeManager;

namespace {

// Checks when the offer goes ahead of an interstitial: the clock is set by hand and the two saved
// keys are written straight to PlayerPrefs, then IsPopupFirst is asked before and after midnight.
constexpr int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z

class RemoveAdControllerTest : public testsupport::EngineFixture {
protected:
    RemoveAdControllerTest() {
        TimeManager::ResetForNewRun();
        engine::PlayerPrefs::Reload();
        TimeManager::unixTimeNow = kTenOClock;
    }
    ~RemoveAdControllerTest() override { TimeManager::ResetForNewRun(); }
    testsupport::TempDataFolder folder;
};

TEST_F(RemoveAdControllerTest, TheOfferComesFirstUntilShownThenOnTheFirstInterstitialOfEachDay) {
    EXPECT_TRUE(RemoveAdController::IsPopupFirst()) << "never shown";
    engine::PlayerPrefs::SetInt(RemoveAdController::REMOVE_SHOW_FIRST, 0);
    engine::PlayerPrefs::SetInt(RemoveAdController::FIRST_SHOW_PANEL, kTenOClock - 3600);
    EXPECT_FALSE(RemoveAdController::IsPopupFirst()) << "shown earlier today";
    // 10:00 plus 14 hours is 00:00 UTC on 2 January, the first second of the new day, while the
    // saved showing stays at 09:00 on the first.
    TimeManager::unixTimeNow = kTenOClock + 14 * 3600; // the next day
    EXPECT_TRUE(RemoveAdController::IsPopupFirst());
}

} // namespace
