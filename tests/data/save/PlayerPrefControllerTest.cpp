// Player preferences: keys, defaults, the int-backed booleans and the start-up steps.
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;
using game::PlayerPrefController;

// Checks the player preferences from two sides: through the controller's getters and setters, and
// through the raw PlayerPrefs keys beneath them. The fixture is built anew for each test, and the
// reload keeps values from an earlier test out of the next.
class PlayerPrefControllerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the reload happens with the temporary folder
    // already in place.
    PlayerPrefControllerTest() { PlayerPrefs::Reload(); }
    testsupport::TempDataFolder folder;
};

TEST_F(PlayerPrefControllerTest, DefaultsOfAFreshDevice) {
    EXPECT_EQ(PlayerPrefController::CurrentMap(), 0);
    EXPECT_EQ(PlayerPrefController::PlayerName(), "Survivor");
    EXPECT_TRUE(PlayerPrefController::Notification());
    EXPECT_EQ(PlayerPrefController::isAcceptPrivacy(), -1) << "not 0";
    EXPECT_EQ(PlayerPrefController::SessionSinceLastSupply(), 999);
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "default");
    EXPECT_EQ(PlayerPrefController::AvatarIndex(), 1);
    EXPECT_EQ(PlayerPrefController::IsFirstOrderSources(), "true");
    EXPECT_EQ(PlayerPrefController::isLoginNotiActive(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Notification")) << "a read writes nothing";
}

TEST_F(PlayerPrefControllerTest, BooleansAreTrueOnlyForOne) {
    // Written through the raw key to get a value besides 0 and 1: 2 is non-zero, yet reads as
    // false.
    PlayerPrefs::SetInt("Notification", 2);
    EXPECT_FALSE(PlayerPrefController::Notification());
    PlayerPrefController::SetSkipTutorial(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SkipTutorial"), 1);
    PlayerPrefController::SetCurrentLanguage("English (en)");
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "English (en)");
}

TEST_F(PlayerPrefControllerTest, StartUpDrawsANameOnceAndCleansIt) {
    PlayerPrefController::OnGameStart();
    const std::string drawn = PlayerPrefController::PlayerName();
    ASSERT_EQ(drawn.rfind("Player", 0), 0u);
    // Skips the six letters of "Player"; the upper bound does not fit in 32 bits, hence long long.
    const long long number = std::stoll(drawn.substr(6));
    EXPECT_GE(number, 1000000000LL);
    EXPECT_LE(number, 10000000000LL);
    // Start-up adds one to the default of 999.
    EXPECT_EQ(PlayerPrefController::SessionSinceLastSupply(), 1000);
    EXPECT_EQ(PlayerPrefController::CurrentMap(), 1);

    PlayerPrefController::SetPlayerName("Ka|ra|");
    PlayerPrefController::SetDemandIAP("shop");
    PlayerPrefController::OnGameStart();
    EXPECT_EQ(PlayerPrefController::PlayerName(), "Kara");
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "default");
}
