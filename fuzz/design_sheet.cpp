// A design sheet and an island's override block as remote configuration delivers them: the first byte picks
// the sheet, the text up to the first zero byte replaces it, and the text after it is the override block
// of island 2 ("map_config_2"). The sheet's table loads through its own loader, the blocks apply, and every
// row the table keeps is written and read back to the same text.
#include "FuzzSupport.h"

#include "data/tables/ConfigController.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperOrder.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/CloudRemoteConfig.h"
#include "platform/FirebaseServiceController.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Sheet {
    const char* key;
    std::function<std::shared_ptr<game::BaseConfigWrapper>()> make;
    std::function<void()> checkRows; // writes and reads back the rows the table kept
};

template <class Row> void RowsRoundTrip(const std::vector<Row>& rows) {
    fuzzing::RequireStableWrite(
        rows, "the sheet's rows",
        [](const std::string& written, std::string* error) {
            return engine::JsonRecord::ItemsFromJson<Row>(written, error);
        },
        [](const std::vector<Row>& value) { return engine::JsonRecord::ArrayToJson(value); });
}

template <class Wrapper> std::shared_ptr<game::BaseConfigWrapper> Make() {
    return std::make_shared<Wrapper>();
}

const std::vector<Sheet>& Sheets() {
    using namespace game;
    static const std::vector<Sheet> sheets = {
        {"ConfigBuildings", Make<ConfigWrapperBuilding>,
         [] { RowsRoundTrip(ConfigWrapperBuilding::GetAllBuildings()); }},
        {"ConfigResources", Make<ConfigWrapperResource>,
         [] { RowsRoundTrip(ConfigWrapperResource::GetAllResources()); }},
        {"ConfigTools", Make<ConfigWrapperItem>, [] { RowsRoundTrip(ConfigWrapperItem::GetAllToolData()); }},
        {"ConfigMaterials", Make<ConfigWrapperItem>,
         [] { RowsRoundTrip(ConfigWrapperItem::GetAllMaterialData()); }},
        {"ConfigSpecials", Make<ConfigWrapperItem>,
         [] { RowsRoundTrip(ConfigWrapperItem::GetAllSpecialItemData()); }},
        {"ConfigBridges", Make<ConfigWrapperBridge>,
         [] { RowsRoundTrip(ConfigWrapperBridge::GetAllBridges()); }},
        {"ConfigAnimals", Make<ConfigWrapperAnimal>,
         [] { RowsRoundTrip(ConfigWrapperAnimal::GetAllAnimals()); }},
        {"ConfigPlants", Make<ConfigWrapperPlant>, [] { RowsRoundTrip(ConfigWrapperPlant::GetAllPlants()); }},
        {"ConfigDecorations", Make<ConfigWrapperDecoration>,
         [] { RowsRoundTrip(ConfigWrapperDecoration::GetAllDecorationData()); }},
        {"ConfigEnergyPacks", Make<ConfigWrapperEnergyPack>,
         [] { RowsRoundTrip(ConfigWrapperEnergyPack::GetAllEnergyPacks()); }},
        {"ConfigLevels", Make<ConfigWrapperLevel>, [] {}},
        {"ConfigMapDatas", Make<ConfigWrapperMap>, [] { RowsRoundTrip(ConfigWrapperMap::GetAllMapData()); }},
        {"ConfigOrders", Make<ConfigWrapperOrder>,
         [] { RowsRoundTrip(ConfigWrapperOrder::GetAllOrderData()); }},
        {"ConfigQuests_1", Make<ConfigWrapperQuest>,
         [] { RowsRoundTrip(ConfigWrapperQuest::GetAllQuest()); }},
        {"remote_quest_data", Make<ConfigWrapperQuest>,
         [] { RowsRoundTrip(ConfigWrapperQuest::GetAllQuest()); }},
    };
    return sheets;
}

// One engine for the whole run, with the cloud facade ready, so remote values are used.
void StartOnce() {
    static const bool started = [] {
        static engine::Engine engine;
        auto* firebase = engine::GameObject::Create("FirebaseServiceController")
                             ->AddComponent<game::FirebaseServiceController>();
        firebase->hasCompleteInitFirebase = true;
        return true;
    }();
    (void)started;
}

void Remote(const std::string& key, std::string_view value) {
    auto& config = engine::CloudRemoteConfig::Current();
    config.SetServerValue(key, std::string(value));
    config.FetchAsync(0, {});
    config.ActivateAsync({});
    // Their completions wait for the main loop, which a fuzz run never steps: run them here, or every input
    // would leave two behind.
    engine::MainThreadDispatcher::Instance().Drain();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    StartOnce();
    if (size == 0) return 0;
    const Sheet& sheet = Sheets()[data[0] % Sheets().size()];
    const fuzzing::TwoParts parts = fuzzing::SplitAtZero(fuzzing::Text(data + 1, size - 1));
    Remote(sheet.key, parts.first);
    Remote("map_config_2", parts.second);
    game::ConfigController controller;
    controller.configHolders = {sheet.make()};
    controller.Initialize();
    sheet.checkRows();
    Remote(sheet.key, "");
    Remote("map_config_2", "");
    return 0;
}
