// The design tables read remote rows only through the registered source, and the shipped rows without one.
#include "data/tables/RemoteSheetSource.h"
#include "ShippedContentFixture.h"
#include "data/tables/ConfigController.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/SheetTexts.h"
#include "engine/base/Log.h"
#include "support/EngineFixture.h"

#include <map>
#include <memory>
#include <string>

using namespace game;

namespace {

// Loads the design tables with and without a registered remote source and compares what the table
// readers return. FakeSource answers from a map that each test fills, and the RemoteSheets fixture
// owns both it and the controller. Each test calls Load after changing the map or the
// registration, before it reads the tables.
class FakeSource : public RemoteSheetSource {
public:
    // An absent key gives nullopt, which stays distinct from a key mapped to empty text.
    std::optional<std::string> RemoteText(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> values;
};

class RemoteSheets : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    // The slot was given the address of a member, so it is withdrawn here, before source is
    // destroyed, even when an assertion ends a test early.
    ~RemoteSheets() override { RemoteSheetSource::Slot().Withdraw(&source); }
    void Load() {
        controller.configHolders = ConfigController::AllConfigHolders();
        controller.Initialize();
    }
    FakeSource source;
    ConfigController controller;
};

TEST_F(RemoteSheets, TablesReadTheSourcesRowsAndTheShippedOnesWithoutIt) {
    // Filled before registration, so the first round shows that these rows stay out until the
    // source is registered. The level sheet has one row, which makes the later maximum 1 instead
    // of 50.
    source.values = {{"ConfigLevels", R"([{"level":1,"expNeed":5}])"},
                     {"map_config_2", R"({"buildings":[]})"},
                     {"remote_quest_data", R"([{"id":"q1_01"}])"},
                     {"side_quest_3", R"({"mapId":3})"}};
    Load();
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 50) << "no source: the shipped levels";
    EXPECT_EQ(SheetTexts::GetRemoteMapConfig(2), "");
    EXPECT_EQ(SheetTexts::GetRemoteQuestData(), "[]");

    RemoteSheetSource::Slot().Register(&source);
    Load();
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 1);
    EXPECT_EQ(SheetTexts::GetRemoteMapConfig(2), R"({"buildings":[]})");
    EXPECT_EQ(SheetTexts::GetRemoteQuestData(), R"([{"id":"q1_01"}])");
    EXPECT_EQ(SheetTexts::GetSideQuestData(3), R"({"mapId":3})");

    RemoteSheetSource::Slot().Withdraw(&source);
    Load();
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 50) << "the source withdrew";
    EXPECT_EQ(SheetTexts::GetSideQuestData(3), SheetTexts::ShippedText("SideQuest/side_quest_3"));
}

TEST_F(RemoteSheets, ARemoteSheetThatDoesNotReadExactlyIsNamedWithItsRowAndFieldAndTheShippedRowsAnswer) {
    engine::LogCapture log;
    RemoteSheetSource::Slot().Register(&source);
    struct Case {
        const char* name;
        const char* key;
        const char* text;
        const char* error;
    };
    // In the first case row 1 holds the string "6" and is accepted, so the error names row 2: rows
    // count from 1.
    const Case cases[] = {
        {"a count that is no number", "ConfigOrders",
         R"([{"id":"o_001","requirement":{"id":"m_01","count":"6"}},{"id":"o_002","requirement":{"id":"m_02","count":"six"}}])",
         "sheet remote ConfigOrders does not read: row 2, field requirement.count: the count \"six\" is not "
         "a "
         "whole number; the shipped rows are read instead"},
        {"valid JSON of the wrong shape", "ConfigLevels", R"([{"level":1,"expNeed":"five"}])",
         "sheet remote ConfigLevels does not read: row 1, field expNeed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.values = {{c.key, c.text}};
        // Clearing keeps errors of the previous case out of this count.
        log.Clear();
        Load();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1);
    }
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 50) << "the shipped levels";
}

} // namespace
