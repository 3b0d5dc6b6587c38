// The design tables read remote rows only through the registered source, and the shipped rows without one.
#include "data/tables/RemoteSheetSource.h"
#include "ShippedContentFixture.h"
#include "data/tables/ConfigController.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/SheetTexts.h"
#include "support/EngineFixture.h"

#include <map>
#include <memory>
#include <string>

using namespace game;

namespace {

class FakeSource : public RemoteSheetSource {
public:
    std::optional<std::string> RemoteText(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> values;
};

class RemoteSheets : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    ~RemoteSheets() override { RemoteSheetSource::Slot().Withdraw(&source); }
    void Load() {
        controller.configHolders = ConfigController::AllConfigHolders();
        controller.Initialize();
    }
    FakeSource source;
    ConfigController controller;
};

TEST_F(RemoteSheets, TablesReadTheSourcesRowsAndTheShippedOnesWithoutIt) {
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

} // namespace
