// The outside services' stand-ins as tests, files and scripts set them: which settings read, what the
// dependency check and the push token answer, and when.
#include "engine/services/StandIns.h"
#include "engine/services/CloudRemoteConfig.h"
#include "engine/services/CloudSuite.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <optional>

namespace {

class StandInsTest : public testsupport::EngineFixture {};

TEST_F(StandInsTest, ASettingThatDoesNotReadIsRefusedWithItsReason) {
    struct Case {
        const char* service;
        const char* line;
        const char* fault; // none: accepted
    };
    // The refused rows cover a missing text, a bad number, an unwanted value and an unknown
    // setting; the last names a service that does not exist and gets a different reason.
    const Case cases[] = {
        {"dependencies", "fail UnavailableMissing", nullptr},
        {"dependencies", "delay 2.5", nullptr},
        {"pushToken", "hold", nullptr},
        {"fetch", "cancel", nullptr},
        {"dependencies", "fail", "needs the text"},
        {"fetch", "delay -1", "0 or more"},
        {"fetch", "delay soon", "number of seconds"},
        {"pushToken", "hold 3", "takes no value"},
        {"pushToken", "explode", "unknown setting"},
        {"weather", "succeed", "unknown stand-in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.line);
        const std::optional<std::string> fault = engine::StandIns::ApplyLine(c.service, c.line);
        if (c.fault == nullptr) {
            EXPECT_EQ(fault, std::nullopt);
        } else {
            ASSERT_TRUE(fault.has_value());
            EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        }
    }
}

TEST_F(StandInsTest, TheDependencyCheckAnswersAsScriptedAfterItsDelay) {
    std::optional<std::string> status;
    auto& suite = engine::CloudSuite::Current();
    // Nothing is scripted yet, so this is the default: available, within two frames.
    suite.CheckAndFixDependenciesAsync([&](const std::string& s) { status = s; });
    Frames(2);
    EXPECT_EQ(status, engine::CloudSuite::AVAILABLE);

    // Emptied before each new check, so an answer from the previous one cannot pass for the new
    // one.
    status.reset();
    ASSERT_EQ(engine::StandIns::ApplyLine("dependencies", "fail UnavailableDisabled"), std::nullopt);
    // The second line must add to the first and not replace it: the outcome comes from "fail" and
    // the moment from "delay".
    ASSERT_EQ(engine::StandIns::ApplyLine("dependencies", "delay 2"), std::nullopt);
    suite.CheckAndFixDependenciesAsync([&](const std::string& s) { status = s; });
    // The delay of 2 s is bracketed: no answer at 1.9 s, an answer at 2.1 s.
    engine.RunSeconds(1.9);
    EXPECT_FALSE(status.has_value());
    engine.RunSeconds(0.2);
    EXPECT_EQ(status, "UnavailableDisabled");

    status.reset();
    ASSERT_EQ(engine::StandIns::ApplyLine("dependencies", "hold"), std::nullopt);
    suite.CheckAndFixDependenciesAsync([&](const std::string& s) { status = s; });
    // Far beyond the 2 s delay set earlier, so the silence comes from "hold" and not from waiting.
    engine.RunSeconds(10);
    EXPECT_FALSE(status.has_value()) << "a held check never answers";
}

TEST_F(StandInsTest, ThePushTokenEventComesOnceAfterTheFirstListener) {
    auto& suite = engine::CloudSuite::Current();
    int first = 0, second = 0;
    suite.SubscribeTokenReceived([&](const std::string& token) {
        EXPECT_EQ(token, engine::CloudSuite::PUSH_TOKEN);
        ++first;
    });
    // Subscribed before any frame has run, so this listener must share the one event with the
    // first.
    suite.SubscribeTokenReceived([&](const std::string&) { ++second; });
    Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The late listener counts into the same variable, so a value still at 1 shows that neither it
    // nor the earlier one was called again.
    suite.SubscribeTokenReceived([&](const std::string&) { ++second; });
    Frames(3);
    EXPECT_EQ(second, 1) << "once per run";
}

TEST_F(StandInsTest, TheDataFolderFileSetsEveryStandInItNamesAndABrokenOneSaysWhere) {
    testsupport::TempDataFolder folder;
    const auto file = folder.path() / engine::StandIns::FILE_NAME;
    EXPECT_EQ(engine::StandIns::ApplyFile(file), std::nullopt) << "no file, no change";
    // A service takes either a list of lines or a single line. The temporary stream closes at the
    // end of the statement, so the text is complete when ApplyFile reads it.
    std::ofstream(file) << R"({"fetch":["fail offline","delay 1"],"dependencies":"cancel"})";
    ASSERT_EQ(engine::StandIns::ApplyFile(file), std::nullopt);
    std::optional<engine::CloudRemoteConfig::FetchStatus> fetched;
    engine::CloudRemoteConfig::Current().FetchAsync(0, [&](auto status) { fetched = status; });
    // The file's delay of 1 s lies between the two readings, 0.5 s and 1.1 s.
    engine.RunSeconds(0.5);
    EXPECT_FALSE(fetched.has_value());
    engine.RunSeconds(0.6);
    EXPECT_EQ(fetched, engine::CloudRemoteConfig::FetchStatus::Failure);
    // The text after "fail" in the file comes back as the reason for the failed fetch.
    EXPECT_EQ(engine::CloudRemoteConfig::Current().FetchFault(), "offline");
    std::optional<std::string> status;
    engine::CloudSuite::Current().CheckAndFixDependenciesAsync([&](const std::string& s) { status = s; });
    Frames(2);
    EXPECT_EQ(status, engine::CloudSuite::CANCELLED);

    std::ofstream(file, std::ios::trunc) << R"({"pushToken":"sometimes"})";
    const auto fault = engine::StandIns::ApplyFile(file);
    ASSERT_TRUE(fault.has_value());
    // The fault has to name the file, so that whoever edited it knows where to look.
    EXPECT_NE(fault->find("standins.json"), std::string::npos) << *fault;
}

} // namespace
