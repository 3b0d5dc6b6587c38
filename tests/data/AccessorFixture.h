// A booted game for the accessor tests: the bus, the design tables (sheets given as remote values), the pack
// manager and the saved-data manager with every accessor, over a fresh data folder and a clock set by the
// test. Save() writes the files as the game does; ExpectReloadGivesSameState() reads them back through a
// second saved-data manager.
#pragma once

#include "ShippedContentFixture.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperAnimal.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperDecoration.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/accessors/offers/DataWrapperGrowthPack.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/offers/DataWrapperPiggy.h"
#include "data/accessors/offers/DataWrapperWishingTree.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigController.h"
#include "engine/base/Random.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/CloudRemoteConfig.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/FirebaseServiceController.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A message type's deliveries, in order.
class MessageRecorder : public game::IMessageHandle {
public:
    // Keeps a copy, so a test can still read the payload after the delivery has ended.
    void Handle(const game::Message& message) override { received.push_back(message); }
    // One recorder can be subscribed to several types, so the list may be mixed and is filtered
    // here; a type with no delivery counts 0.
    std::size_t Count(game::ZelMessageType type) const {
        std::size_t n = 0;
        for (const auto& m : received)
            n += m.type == type ? 1 : 0;
        return n;
    }
    // Holds the deliveries of every subscribed type together, so an index counts across types. A
    // test clears it before the step whose messages it wants to look at by position.
    std::vector<game::Message> received;
};

// Draws chosen in advance (each Range answers the next value, clamped into its range), then the minimum.
class ScriptedRandom : public engine::Random {
public:
    // With draws {7, -2, 1}, four calls of Range(0, 3) answer 2, 0, 1 and then 0: 7 is cut to the
    // last allowed value, -2 is raised to the minimum, and the fourth call finds no draw left.
    std::vector<std::int32_t> draws;
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) override {
        // Counted before the check for remaining draws, so a request beyond the script is counted
        // too.
        ++calls;
        if (next >= draws.size()) return minInclusive;
        const std::int32_t value = draws[next++];
        if (value < minInclusive) return minInclusive;
        // The upper bound is exclusive, so the highest possible answer is one below it.
        return value >= maxExclusive ? maxExclusive - 1 : value;
    }
    // Takes nothing from the script and leaves both counters alone; the draws are for integer
    // ranges only.
    float Range(float minInclusive, float) override { return minInclusive; }
    // Index of the next unused draw. It stops at the end of the script, so draws appended later
    // are still used, starting with the next call.
    std::size_t next = 0;
    // Integer requests so far; larger than next once the script has run out.
    int calls = 0;
};

// Lies inside the time window that the default sheets give island 10, so a change here can also
// change what that event island does in a test.
constexpr std::int32_t kAccessorNow = 1767225600; // 2026-01-01T00:00:00Z

// A small coherent world; a test replaces a sheet before Boot() with Sheet(key, text).
inline std::map<std::string, std::string> DefaultSheets() {
    // The sheets refer to each other by id: recipes and orders name materials and tools, buildings
    // name the tools they craft, and each mapId in ConfigMapDatas has its own ConfigQuests sheet.
    // Change an id in one place and the others must follow. The crafting tests also compute with
    // the craftTime values, given in minutes. The map is returned by value, so a test edits its
    // own copy.
    return {
        {"ConfigLevels", R"([{"level":1,"expNeed":100,"maxFarm":2},{"level":2,"expNeed":100,"maxFarm":2},
            {"level":3,"expNeed":100,"maxFarm":3},{"level":4,"expNeed":100,"maxFarm":3},{"level":5,"expNeed":100,"maxFarm":5}])"},
        {"ConfigMapDatas", R"([{"mapId":1},{"mapId":2},{"mapId":3},{"mapId":4},{"mapId":5},{"mapId":10}])"},
        {"ConfigMapEventDatas",
         R"([{"mapId":10,"timeStart":"1/12/2025","timeEnd":"31/1/2026","timeActive":14}])"},
        {"ConfigBuildings", R"([
            {"id":"b_02","level":1,"baseEnergy":100},
            {"id":"b_03","level":1,"storage":100},
            {"id":"b_10","level":1,"maxFood":2,"canCraft":["t_01","t_02","t_03"]},
            {"id":"b_11","level":1,"canCraft":["t_14"]}])"},
        {"ConfigMaterials",
         R"([{"id":"m_01","unlockLevel":1},{"id":"m_02","unlockLevel":1},{"id":"m_03","unlockLevel":1},
            {"id":"m_04","unlockLevel":1},{"id":"m_05","unlockLevel":3}])"},
        {"ConfigTools", R"([
            {"id":"t_01","craftTime":5,"unlockLevel":1,"requirements":[{"id":"m_01","count":"2"}]},
            {"id":"t_02","craftTime":10,"unlockLevel":1,"requirements":[{"id":"m_02","count":"1"},{"id":"m_03","count":"3"}]},
            {"id":"t_03","craftTime":3,"unlockLevel":2,"requirements":[{"id":"m_01","count":"1"}]},
            {"id":"t_14","craftTime":1,"unlockLevel":1,"requirements":[]}])"},
        {"ConfigAnimals",
         R"([{"id":"a_01","requirement":{"id":"m_01","count":"1"},"harvestTime":30,"reward":{"id":"m_04","count":"2"}}])"},
        {"ConfigQuests_1", R"([
            {"id":"q1_01","mapId":1,"unlockLevel":1,"previous":[],"exp":10,"rewards":[{"id":"ss_003","count":"20"}],"dialogId":"dl_1"},
            {"id":"q1_02","mapId":1,"unlockLevel":1,"previous":["q1_01"],"exp":10,"rewards":[{"id":"d_01","count":"1"}]},
            {"id":"q1_03","mapId":1,"unlockLevel":3,"previous":["q1_02"," "],"exp":10,"rewards":[]},
            {"id":"q0_00","mapId":1,"unlockLevel":999,"previous":[],"exp":7,"requirement":[{"id":"t_01","count":"1"}],
             "rewards":[{"id":"ss_003","count":"15"}]}])"},
        {"ConfigQuests_2", "[]"},
        {"ConfigQuests_3",
         R"([{"id":"q3_01","mapId":3,"unlockLevel":1,"previous":[],"exp":5,"rewards":[]}])"},
        {"ConfigQuests_4", "[]"},
        {"ConfigQuests_5", "[]"},
        {"ConfigQuests_10",
         R"([{"id":"q10_01","mapId":10,"unlockLevel":1,"previous":[],"exp":5,"rewards":[]}])"},
        {"ConfigCaveQuests", R"([
            {"id":"cq_01","expCave":5,"unlockLevel":1,"previous":["qs_01"]},
            {"id":"cq_02","expCave":5,"unlockLevel":1,"previous":["cq_01"]},
            {"id":"cq_03","expCave":5,"unlockLevel":4,"previous":[]}])"},
        {"ConfigOrders", R"([
            {"id":"o_101","level":1,"requirement":{"id":"m_01","count":"3"}},
            {"id":"o_102","level":1,"requirement":{"id":"m_02","count":"3"}},
            {"id":"o_103","level":1,"requirement":{"id":"m_05","count":"3"}},
            {"id":"o_201","level":2,"requirement":{"id":"t_01","count":"1"}},
            {"id":"o_301","level":3,"requirement":{"id":"m_01","count":"9"}},
            {"id":"o_302","level":3,"requirement":{"id":"m_03","count":"9"}},
            {"id":"o_501","level":5,"requirement":{"id":"m_01","count":"1"}},
            {"id":"o_502","level":5,"requirement":{"id":"t_03","count":"1"}},
            {"id":"o_503","level":5,"requirement":{"id":"ss_003","count":"50"}}])"},
    };
}

// A test first adjusts sheets and lastGroup, then calls Boot(), which copies both into the game it
// starts; later changes to them have no effect on that game. Listen(), Save(), Data() and Island()
// need a booted game, because the bus and the controller are null until then.
class AccessorFixture : public NeedsShippedContent, public EngineFixture {
protected:
    AccessorFixture() {
        // These statics belong to the whole test program, so they are cleared before anything is
        // built on them, whatever ran earlier.
        Forget();
        // The folder member is already constructed when this body runs, so the preferences are
        // reloaded with the fresh data folder in place.
        engine::PlayerPrefs::Reload();
        // Survives the splash scene's load, as the services of the boot scene do.
        auto* services = engine::GameObject::Create("FirebaseServiceController");
        engine::GameObject::DontDestroyOnLoad(services);
        firebase = services->AddComponent<game::FirebaseServiceController>();
        // Set by hand: the service counts as initialised before the splash scene starts any
        // manager.
        firebase->hasCompleteInitFirebase = true;
        sheets = DefaultSheets();
        // Has to follow Forget(), which resets the clock.
        SetNow(kAccessorNow);
    }
    ~AccessorFixture() override {
        // Null when a test ends without Boot(). The waiting is done in the destructor's body
        // because the members, the data folder among them, are destroyed only after it; a late
        // write would otherwise lose its folder.
        if (controller) controller->WaitForPendingWrites();
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        // Drops a random source the test installed, so the next test does not draw from an object
        // that is gone.
        engine::Random::SetInstance(nullptr);
        Forget();
    }

    // Runs at both ends of a test, so that it neither inherits nor leaves behind player
    // information, queued quest calls or clock state.
    static void Forget() {
        game::DataWrapperInfo::ResetStatics();
        game::DataWrapperQuest::ResetQueuedCalls();
        game::TimeManager::ResetForNewRun();
    }
    static void SetNow(std::int32_t now) {
        game::TimeManager::unixTimeNow = now;
        // The offset is zeroed so that unixTimeNow alone gives the time; a leftover offset would
        // shift each stamp the tests compare.
        game::TimeManager::alterTime = 0;
    }

    // The value passes through three stages, server, fetched and active, and the order matters:
    // activating before the fetch would leave the new value out.
    void Remote(const std::string& key, const std::string& value) {
        auto& config = engine::CloudRemoteConfig::Current();
        config.SetServerValue(key, value);
        config.FetchAsync(0, {});
        config.ActivateAsync({});
    }

    // The splash scene's managers: the bus, the design tables, the pack manager, then the saved-data manager
    // with every accessor (the player information first).
    void Boot() {
        // The sheets are made active before the scene loads, so the design tables find them when
        // their manager starts.
        for (const auto& [key, text] : sheets)
            Remote(key, text);
        controller = std::make_shared<game::DataController>();
        controller->dataWrappers = {std::make_shared<game::DataWrapperInfo>(),
                                    std::make_shared<game::DataWrapperItem>(),
                                    std::make_shared<game::DataWrapperStorage>(),
                                    std::make_shared<game::DataWrapperMap>(),
                                    std::make_shared<game::DataWrapperBuilding>(),
                                    std::make_shared<game::DataWrapperBridge>(),
                                    std::make_shared<game::DataWrapperAnimal>(),
                                    std::make_shared<game::DataWrapperDecoration>(),
                                    std::make_shared<game::DataWrapperCharacter>(),
                                    std::make_shared<game::DataWrapperQuest>(),
                                    std::make_shared<game::DataWrapperEvent>(),
                                    std::make_shared<game::DataWrapperGrowthPack>(),
                                    std::make_shared<game::DataWrapperIAP>(),
                                    std::make_shared<game::DataWrapperPiggy>(),
                                    std::make_shared<game::DataWrapperWishingTree>(),
                                    std::make_shared<game::DataWrapperTutorialDialog>()};
        bus = std::make_shared<game::MessageManager>();
        packs = std::make_shared<game::IAPPackController>();
        auto config = std::make_shared<game::ConfigController>();
        config->configHolders = game::ConfigController::AllConfigHolders();
        // The factory holds its own copies of the shared pointers, since members cannot be
        // captured by plain name. Before a dot, engine is the fixture's object; before a double
        // colon, lookup considers only namespaces and types, so it means the namespace.
        engine.RegisterScene(
            "Splash", [bus = bus, config, packs = packs, data = controller, last = lastGroup] {
                auto* container =
                    engine::GameObject::Create("ManagerContainer")->AddComponent<game::ManagerContainer>();
                // The order of the groups is the start order: the saved data comes after the
                // design tables, and both come after the bus.
                container->managerGroups = {{{bus}}, {{config}}, {{packs, data}}};
                // Added only when a test supplied managers, so the container gets no empty group
                // otherwise.
                if (!last.empty()) container->managerGroups.push_back(game::ManagerGroup{last});
            });
        engine.LoadScene("Splash");
        // Starting may take several frames. The instance is tested before HasInit() because there
        // may be no container yet, and the limit of 20 frames turns a start that hangs into a
        // failed assertion instead of an endless loop.
        for (int i = 0;
             i < 20 && !(game::ManagerContainer::Instance() && game::ManagerContainer::Instance()->HasInit());
             ++i) {
            Frames(1);
        }
        // ASSERT macros return from the enclosing function, which must be void and not a
        // constructor. A failure here therefore leaves Boot() alone, and the test body carries on.
        ASSERT_TRUE(game::ManagerContainer::Instance() && game::ManagerContainer::Instance()->HasInit());
    }

    // Call it after Boot(). It may be called for several types; they share one recorder.
    void Listen(game::ZelMessageType type) { bus->AddSubscriber(type, &recorder); }

    // What the Parts' callers do after a change: mark it, then the write (forced, as a pause writes).
    void Save() {
        controller->SaveData(true);
        // The result is asserted, so a test cannot go on to compare files when no write took
        // place.
        ASSERT_TRUE(controller->CheckSaveData(true));
        // The files are finished behind the caller's back; without this wait a reload could still
        // see the previous ones.
        controller->WaitForPendingWrites();
    }

    // A second saved-data manager reads the files: the player record and the current island read back equal.
    void ExpectReloadGivesSameState() {
        // Taken from the running game before the second manager loads, and checked here because
        // Island() would dereference a null pointer.
        game::MapState* island = game::DataWrapperInfo::CurrentMap();
        ASSERT_NE(island, nullptr);
        // Has no accessors attached, so loading does not go through those of the running game.
        game::DataController reader;
        reader.LoadData();
        ASSERT_NE(reader.gameData(), nullptr);
        // Compares the serialised text, so a difference in any saved field shows up, while a field
        // that is not serialised goes unnoticed.
        EXPECT_EQ(engine::JsonRecord::ToJson(*reader.gameData()), engine::JsonRecord::ToJson(Data()));
        auto read = reader.LoadMapData(island->id, false);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(engine::JsonRecord::ToJson(*read), engine::JsonRecord::ToJson(*island));
    }

    game::GameData& Data() { return *controller->gameData(); }
    // Looks the island up on each call, so it follows a change of the current island; a reference
    // kept from before does not.
    game::MapState& Island() { return *game::DataWrapperInfo::CurrentMap(); }

    // Declared first among the members and so destroyed last, after the controller that writes
    // into it.
    TempDataFolder folder;
    // Comes from AddComponent and is not deleted by the fixture.
    game::FirebaseServiceController* firebase = nullptr;
    // Remote key to sheet text; Boot() publishes each entry.
    std::map<std::string, std::string> sheets;
    std::shared_ptr<game::DataController> controller;
    std::shared_ptr<game::MessageManager> bus;
    std::shared_ptr<game::IAPPackController> packs;
    // Managers that start after the saved data (the splash scene's last group).
    std::vector<std::shared_ptr<game::GameManager>> lastGroup;
    MessageRecorder recorder;
};

} // namespace testsupport
