// Translation tables, locale selection and the look-up that answers on a later frame.
#include "engine/io/Localization.h"

#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/MainThreadDispatcher.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::Localization;

// Each test gets a small content tree on disk with two usable locales. Resources and Localization
// hold their state outside the fixture, so the constructor sets it and the destructor puts it
// back.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        auto root = folder.path() / "content";
        std::filesystem::create_directories(root / "Localization" / "en");
        std::filesystem::create_directories(root / "Localization" / "vi");
        // The default, "en", is listed second, so starting on the default can be told from
        // starting on the first entry. The raw strings need the "j" delimiter because the names
        // contain a closing parenthesis followed by a quote, which would end a plain one.
        std::ofstream(root / "Localization" / "Locales.json")
            << R"j({"default":"en","locales":[{"code":"vi","name":"Vietnamese (vi)"},{"code":"en","name":"English (en)"},)j"
               R"j({"code":"../x","name":"bad"}]})j";
        // "count" holds a number and not a text, to show that such entries are left out.
        std::ofstream(root / "Localization" / "en" / "string_table_collection.json")
            << R"({"name_b_01":"Farm","greet":"Hello {0}","count":5})";
        // "greet" is absent here, so a fallback to English would show.
        std::ofstream(root / "Localization" / "vi" / "string_table_collection.json")
            << R"({"name_b_01":"Nông trại"})";
        // The root has to be set before the reload, which reads the tables from it. Clearing the
        // dispatcher drops callbacks queued by earlier tests.
        engine::Resources::SetContentRoot(root);
        Localization::Reload();
        engine::MainThreadDispatcher::Instance().Clear();
    }
    ~LocalizationTest() override {
        // This body runs before the folder member is destroyed, so the content root no longer
        // points into the folder when that goes.
        engine::Resources::SetContentRoot({});
        Localization::Reload();
        engine::MainThreadDispatcher::Instance().Clear();
    }
    testsupport::TempDataFolder folder;
    engine::LogCapture log;
};

TEST_F(LocalizationTest, ListsLocalesInOrderAndStartsOnTheDefault) {
    auto locales = Localization::AvailableLocales();
    ASSERT_EQ(locales.size(), 2u) << "a code that is no folder name is dropped";
    // The order is that of the file, not of the codes: "vi" comes before "en".
    EXPECT_EQ(locales[0], (engine::Locale{"vi", "Vietnamese (vi)"}));
    EXPECT_EQ(locales[1].name, "English (en)");
    EXPECT_EQ(Localization::DefaultLocale()->code, "en");
    EXPECT_EQ(Localization::SelectedLocale()->code, "en");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "../x"), 1);
}

TEST_F(LocalizationTest, LooksUpTheSelectedLocaleAndReportsMisses) {
    EXPECT_EQ(Localization::Lookup("name_b_01"), "Farm");
    EXPECT_EQ(Localization::Lookup("greet"), "Hello {0}");
    EXPECT_EQ(Localization::Lookup("missing"), std::nullopt);
    EXPECT_EQ(Localization::Lookup("count"), std::nullopt) << "only texts are entries";
    EXPECT_EQ(Localization::Lookup("other_table", "name_b_01"), std::nullopt);
    // From the folder of the selected locale this path would lead back to the real English table,
    // which does hold the key. The miss therefore comes from refusing a path as a table name.
    EXPECT_EQ(Localization::Lookup("../en/string_table_collection", "name_b_01"), std::nullopt);

    int notices = 0;
    // The callback refers to a local variable while the signal outlives the test, so the
    // subscribers are cleared at the end.
    Localization::SelectedLocaleChanged().Subscribe([&] { ++notices; });
    EXPECT_TRUE(Localization::SelectLocaleByName("Vietnamese (vi)"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Localization::Lookup("name_b_01"), "Nông trại");
    EXPECT_EQ(Localization::Lookup("greet"), std::nullopt) << "no fallback to another locale";
    // Choosing the current locale again counts as success.
    EXPECT_TRUE(Localization::SelectLocale("vi"));
    EXPECT_EQ(notices, 1) << "no notice when nothing changes";
    EXPECT_FALSE(Localization::SelectLocale("fr"));
    // This look-up goes by the display name, "Vietnamese (vi)", so the bare code finds nothing.
    // Neither failed call changes the selection.
    EXPECT_FALSE(Localization::SelectLocaleByName("vi"));
    EXPECT_EQ(Localization::SelectedLocale()->code, "vi");
    Localization::SelectedLocaleChanged().Clear();
}

TEST_F(LocalizationTest, TheAsynchronousLookUpAnswersOnALaterDrainInTheLocaleOfTheCall) {
    auto request = Localization::LookupAsync(Localization::kStringTable, "name_b_01");
    std::optional<std::string> seen;
    int calls = 0;
    request->OnCompleted([&](const std::optional<std::string>& text) {
        seen = text;
        ++calls;
    });
    EXPECT_FALSE(request->IsDone());
    // The locale changes between the call and the drain. The answer is still "Farm" and not "Nông
    // trại", because the locale is fixed when the look-up is made.
    Localization::SelectLocale("vi");
    EXPECT_EQ(calls, 0);
    engine::MainThreadDispatcher::Instance().Drain();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "Farm");
    EXPECT_EQ(request->Result(), "Farm");

    int late = 0;
    request->OnCompleted([&](const std::optional<std::string>&) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added after completion runs at once";

    // A miss completes as well, with an empty result. Callers have to wait for completion and not
    // for a text.
    auto miss = Localization::LookupAsync(Localization::kStringTable, "nothing");
    engine::MainThreadDispatcher::Instance().Drain();
    EXPECT_TRUE(miss->IsDone());
    EXPECT_FALSE(miss->Result());
}

TEST_F(LocalizationTest, WithoutContentThereAreNoLocalesAndEveryLookUpMisses) {
    engine::Resources::SetContentRoot(folder.path() / "nothing-here");
    Localization::Reload();
    EXPECT_TRUE(Localization::AvailableLocales().empty());
    EXPECT_FALSE(Localization::SelectedLocale());
    EXPECT_FALSE(Localization::Lookup("name_b_01"));
    // One warning in all, although three calls follow the reload.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Locales.json"), 1);
}

} // namespace
