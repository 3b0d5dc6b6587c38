// A headless run of the game: simulated time runs as fast as the machine allows; nothing sleeps.
#include "app/shell/Simulation.h"

#include "content/Content.h"
#include "core/clock/GameUtils.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/DataWrapperInfo.h"
#include "data/accessors/DataWrapperQuest.h"
#include "data/records/saved/BridgeState.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WallClock.h"
#include "engine/services/CloudAnalytics.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/loot/Loot.h"
#include "objects/minerals/Mineral.h"
#include "ui/framework/Notify.h"
#include "ui/framework/UIHolder.h"
#include "ui/panels/BuildingUI.h"
#include "ui/panels/CookingUI.h"
#include "ui/panels/CraftingUI.h"
#include "ui/panels/EatingUI.h"
#include "ui/panels/InventoryUI.h"
#include "ui/panels/SalvageUI.h"
#include "world/map/MapManager.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace game {

namespace {
std::string MakeTempDataDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto dir = std::filesystem::temp_directory_path() / ("island-sim-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir.string();
    }
    return {};
}

// The player's progress as the saved-data manager holds it; nothing when the run has none.
void AddProgress(nlohmann::ordered_json& summary) {
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data == nullptr || data->gameData() == nullptr) return;
    const GameData& record = *data->gameData();
    summary["level"] = record.level;
    summary["exp"] = record.exp;
    auto items = nlohmann::ordered_json::object();
    for (const CountObject& entry : record.inventory) {
        // The first entry of an id is the one the inventory uses.
        if (!items.contains(entry.id)) items[entry.id] = entry.count;
    }
    summary["energy"] = items.value("ss_000", 0);
    summary["items"] = std::move(items);
    summary["saveFailures"] = data->saveFailures();
}

// The island being played: its id, how many of its zones are open, and its map objects by kind.
void AddIsland(nlohmann::ordered_json& summary) {
    const MapState* island = DataWrapperInfo::CurrentMap();
    if (island == nullptr || MapManager::Instance() == nullptr) return;
    summary["island"] = island->id;
    int unlocked = 0;
    for (const BridgeState& bridge : island->bridgeStates)
        if (bridge.isUnlocked) ++unlocked;
    summary["zonesUnlocked"] = unlocked;
    const engine::Engine& engine = engine::Engine::Current();
    auto objects = nlohmann::ordered_json::object();
    objects["buildings"] = engine.FindObjectsOfType<BuildingObject>().size();
    objects["minerals"] = engine.FindObjectsOfType<Mineral>().size();
    objects["animals"] = engine.FindObjectsOfType<Animal>().size();
    objects["farms"] = engine.FindObjectsOfType<Farm>().size();
    objects["decorations"] = engine.FindObjectsOfType<Decoration>().size();
    objects["loot"] = engine.FindObjectsOfType<Loot>().size();
    summary["objects"] = std::move(objects);
}
// The script's "popup NAME [ARG]": opens a popup of the current island the way the game does. False with
// `error` set when the name is unknown or the popup cannot be made here.
bool OpenPopup(const std::string& name, const std::string& argument, std::string& error) {
    using Opener = std::function<bool(const std::string&)>;
    auto with = [](auto* popup, auto open) {
        if (popup == nullptr) return false;
        open(*popup);
        return true;
    };
    const std::vector<std::pair<std::string, Opener>> openers = {
        {"InventoryUI",
         [&](const std::string&) { return with(InventoryUI::Instance(), [](auto& p) { p.Show(); }); }},
        {"BuildingUI",
         [&](const std::string& tab) {
             const int index = tab.empty() ? BuildingUI::TAB_BUILDING : std::atoi(tab.c_str());
             return with(BuildingUI::Instance(), [index](auto& p) { p.Show(index); });
         }},
        {"CraftingUI",
         [&](const std::string& id) {
             return with(CraftingUI::Instance(), [&](auto& p) { p.Init(id.empty() ? "b_11" : id); });
         }},
        {"SalvageUI",
         [&](const std::string& id) {
             return with(SalvageUI::Instance(), [&](auto& p) { p.Init(id.empty() ? "b_12" : id); });
         }},
        {"CookingUI",
         [&](const std::string&) { return with(CookingUI::Instance(), [](auto& p) { p.Init(); }); }},
        {"EatingUI",
         [&](const std::string& id) {
             return with(EatingUI::Instance(), [&](auto& p) { p.Init(id.empty() ? "b_10" : id); });
         }},
        {"Notify",
         [&](const std::string& key) {
             return with(Notify::Instance(), [&](auto& p) { p.Show(GameUtils::GetTranslateText(key)); });
         }},
    };
    for (const auto& [popupName, open] : openers) {
        if (popupName != name) continue;
        if (UIHolder::Instance() == nullptr) {
            error = "the current scene has no popup layer";
            return false;
        }
        if (!open(argument)) {
            error = "popup " + name + " could not be made";
            return false;
        }
        return true;
    }
    error = "no popup named '" + name + "' (";
    for (std::size_t i = 0; i < openers.size(); ++i)
        error += (i ? ", " : "") + openers[i].first;
    error += ")";
    return false;
}
} // namespace

Simulation::Simulation(SimulationOptions options)
    : options_(std::move(options)) {}

bool Simulation::Run() {
    const bool temporary = options_.dataDir.empty();
    if (temporary) options_.dataDir = MakeTempDataDir();
    if (options_.dataDir.empty()) {
        error_ = "could not create a temporary data folder";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        error_ = "cannot use data folder " + options_.dataDir + ": " + ec.message();
        return false;
    }
    if (!(options_.seconds >= 0)) {
        error_ = "--seconds must be zero or more";
        return false;
    }

    // One running copy per data folder: a second would remove the first one's writes in progress, and the
    // last to save would win outright. The lock is held until the program ends.
    if (!engine::DataFolder::Lock(options_.dataDir, &error_)) {
        error_ += "; this copy does not start";
        folderInUse_ = true;
        return false;
    }

    engine::WallClock::UseSimulated(options_.utcStart.value_or(engine::WallClock::SystemNowUtc()));
    bool ok = true;
    {
        TimeManager::ResetForNewRun();
        DataWrapperInfo::ResetStatics();
        DataWrapperQuest::ResetQueuedCalls();
        engine::Engine engine;
        engine::DataFolder::SetRoot(options_.dataDir);
        engine::PlayerPrefs::Reload();
        engine::CloudAnalytics::Current().SetLogFile(std::filesystem::path(options_.dataDir) / "cloud" /
                                                     "analytics.jsonl");
        RegisterContent();
        // The first frame in which island 1 is the active scene: how long the launch took.
        int64_t firstIslandFrame = -1;
        double firstIslandSeconds = 0;
        const auto firstIsland = engine.AddHook(engine::FramePhase::EndFrame, [&] {
            if (firstIslandFrame >= 0 || !engine.activeScene() || engine.activeScene()->name() != "MAP_1")
                return;
            firstIslandFrame = engine.frameCount();
            firstIslandSeconds = engine.unscaledTime();
        });
        engine.LoadScene(FIRST_SCENE);
        if (!options_.scriptFile.empty()) ok = RunScript();
        if (ok) engine.RunSeconds(options_.seconds);
        if (ok && options_.drive) ok = options_.drive(engine, error_);
        if (ok && !options_.screenshotFile.empty()) ok = TakeScreenshot(options_.screenshotFile);

        // A run ends as a phone app is left: sent to the background (which forces the save of what is dirty),
        // then closed. A window that was closed has raised both already: once is what a phone does.
        if (!engine.isPaused()) engine.SetPaused(true);
        if (!engine.quitRequested()) engine.Quit();

        summary_ = nlohmann::ordered_json::object();
        summary_["scene"] = engine.activeScene() ? engine.activeScene()->name() : "";
        summary_["frames"] = engine.frameCount();
        summary_["seconds"] = std::round(engine.unscaledTime() * 1000.0) / 1000.0;
        summary_["utc"] = TimeManager::UnixTimeNow();
        summary_["newDays"] = TimeManager::newDaysRaised;
        summary_["map1Frame"] = firstIslandFrame >= 0 ? nlohmann::ordered_json(firstIslandFrame) : nullptr;
        summary_["map1Seconds"] =
            firstIslandFrame >= 0 ? nlohmann::ordered_json(std::round(firstIslandSeconds * 1000.0) / 1000.0)
                                  : nullptr;
        engine.RemoveHook(firstIsland);
        if (!temporary) summary_["dataDir"] = options_.dataDir;
        if (!screenshots_.empty()) summary_["screenshots"] = screenshots_;
        AddProgress(summary_);
        AddIsland(summary_);
    }
    // Island files are written in the background; the run is over once they are on the disk.
    engine::OrderedFileWriter::Instance().WaitUntilIdle();
    engine::WallClock::UseSystem();
    if (temporary) std::filesystem::remove_all(options_.dataDir, ec);
    return ok;
}

bool Simulation::RunScript() {
    std::ifstream in(options_.scriptFile);
    if (!in) {
        error_ = "cannot read script " + options_.scriptFile;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') continue;
        if (command == "wait") {
            double seconds = -1;
            if (!(words >> seconds) || seconds < 0) {
                error_ = "script line " + std::to_string(number) + ": wait needs seconds";
                return false;
            }
            engine::Engine::Current().RunSeconds(seconds);
        } else if (command == "screenshot") {
            std::string file;
            if (!(words >> file)) {
                error_ = "script line " + std::to_string(number) + ": screenshot needs a file";
                return false;
            }
            if (!TakeScreenshot(file)) return false;
        } else if (command == "popup") {
            std::string name, argument, why;
            if (!(words >> name)) {
                error_ = "script line " + std::to_string(number) + ": popup needs a name";
                return false;
            }
            // The rest of the line: translation keys have spaces.
            std::getline(words >> std::ws, argument);
            while (!argument.empty() && std::isspace(static_cast<unsigned char>(argument.back())))
                argument.pop_back();
            if (!OpenPopup(name, argument, why)) {
                error_ = "script line " + std::to_string(number) + ": " + why;
                return false;
            }
        } else {
            error_ = "script line " + std::to_string(number) + ": unknown command '" + command + "'";
            return false;
        }
    }
    return true;
}

bool Simulation::TakeScreenshot(const std::string& file) {
    if (!options_.screenshot) {
        error_ = "this runner cannot draw screenshots";
        return false;
    }
    std::string why;
    if (!options_.screenshot(file, why)) {
        error_ = "screenshot " + file + ": " + why;
        return false;
    }
    screenshots_.push_back(file);
    return true;
}

} // namespace game
