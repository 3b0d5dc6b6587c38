// The settings panel as a player meets it in the runner: the HUD's settings button, the feedback popup and
// its mail button; the summary's links end with the feedback mail.
#include "BuildSettings.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "engine/services/UrlOpener.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// Plays one script of taps through the runner: the HUD's settings button, then the rate popup and
// the feedback popup, each reached from the settings panel. The opened links are kept behind
// static calls, so the fixture clears them before and after each test; a link left by an earlier
// test would otherwise upset the count and the order checked here.
class SimulationSettings : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationSettings() { engine::UrlOpener::Clear(); }
    ~SimulationSettings() override { engine::UrlOpener::Clear(); }
};

TEST_F(SimulationSettings, TheFeedbackMailIsTheLastLinkOpened) {
    testsupport::ScriptFile script("wait 6\n"
                                   "tapui PanelTop/BtnSetting\nwait 1\n"
                                   "tapui SettingPanel/Popup/ButtonLikeUs\nwait 1\n"
                                   "tapui RatePanel/Popup/ButtonContact\nwait 1\n"
                                   "tapui SettingPanel/Popup/ButtonFeedback\nwait 1\n"
                                   "tapui FeedbackPanel/Popup/ButtonContact\nwait 1\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& links = simulation.summary()["links"];
    // Five taps give two links, as just the two ButtonContact taps open a mail. The size is
    // asserted first because both entries are indexed below.
    ASSERT_EQ(links.size(), 2u) << links.dump();
    const std::string mailTo = std::string("mailto:").append(buildsettings::SUPPORT_MAIL);
    // rfind with position 0 can match at the start alone, so this is a prefix test. The underscore
    // after "Feedback" tells this mail from the second, whose subject ends there.
    EXPECT_EQ(links[0].get<std::string>().rfind(mailTo + "?subject=Havrel%20Dovu%20Feedback_", 0), 0u)
        << "the contact mail first";
    const std::string last = links[1].get<std::string>();
    EXPECT_EQ(last.rfind(mailTo + "?subject=Havrel%20Dovu%20Feedback&body=Id%20%3A", 0), 0u) << last;
    EXPECT_NE(last.find("%0AYour%20feedback%20here%3A"), std::string::npos) << last;
    EXPECT_EQ(simulation.summary()["popups"], nlohmann::ordered_json::array({"SettingPanel"}))
        << "the settings stay open behind the closed popups";
}

} // namespace
