// A headless run of the game: simulated time runs as fast as the machine allows; nothing sleeps.
#include "app/shell/Simulation.h"
#include "app/shell/SimulationScript.h"
#include "content/Content.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/BridgeState.h"
#include "data/records/saved/EventState.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/records/saved/ToolState.h"
#include "data/records/sheets/ResourceData.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "engine/scene/WallClock.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/CloudDocuments.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/PurchaseStore.h"
#include "engine/services/StandIns.h"
#include "engine/services/UrlOpener.h"
#include "engine/world2d/Camera.h"
#include "gameservices/core/VornCoreBase.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/house/PelkAdsController.h"
#include "liveops/dailyreward/DailyRewardController.h"
#include "liveops/dailyreward/DailyRewardElement.h"
#include "liveops/dailyreward/DailyRewardPanel.h"
#include "liveops/growth/GrowthPackController.h"
#include "liveops/panels/LeaderBoardIconController.h"
#include "liveops/panels/LeaderboardIcon.h"
#include "liveops/relax/AdsRelaxPanel.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/wheel/PirateWheel.h"
#include "liveops/wishing/WishingTreePanel.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/buildings/production/CraftingBuilding.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/loot/Loot.h"
#include "objects/minerals/Mineral.h"
#include "platform/FirebaseServiceController.h"
#include "platform/ServiceHosts.h"
#include "platform/mail/MailBoxController.h"
#include "progression/TutorialController.h"
#include "progression/daily/DailyQuestController.h"
#include "progression/orders/OrderSourceObject.h"
#include "progression/quests/QuestElement.h"
#include "ui/framework/UIHolder.h"
#include "ui/hud/UIPlay.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/map/MapManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_set>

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

// The screen is the process's: a run sets its own and leaves the one it found.
class ScreenForRun {
public:
    ScreenForRun(int width, int height)
        : oldWidth_(engine::Screen::width())
        , oldHeight_(engine::Screen::height()) {
        engine::Screen::SetSize(width, height);
    }
    ~ScreenForRun() { engine::Screen::SetSize(oldWidth_, oldHeight_); }
    ScreenForRun(const ScreenForRun&) = delete;
    ScreenForRun& operator=(const ScreenForRun&) = delete;

private:
    int oldWidth_;
    int oldHeight_;
};

// What the HUD shows now: its counters as written on screen (rich-text tags removed); nothing without a HUD.
void AddHud(nlohmann::ordered_json& summary) {
    const UIPlay* hud = UIPlay::Instance();
    if (hud == nullptr) return;
    auto shown = [](const engine::WeakRef<engine::Text>& text) -> nlohmann::ordered_json {
        if (const engine::Text* t = text.Get()) return t->displayedText();
        return nullptr;
    };
    summary["hud"] = {{"level", shown(hud->textLevel)},
                      {"exp", shown(hud->textExp)},
                      {"energy", shown(hud->textEnergy)},
                      {"gem", shown(hud->textCurrency)},
                      {"storage", shown(hud->textQuantity)}};
}

// The popups on screen, by class, in drawing order.
void AddPopups(nlohmann::ordered_json& summary) {
    const UIHolder* holder = UIHolder::Instance();
    if (holder == nullptr) return;
    auto popups = nlohmann::ordered_json::array();
    for (const auto& child : holder->gameObject()->children())
        if (child->activeSelf() && !child->IsMarkedForDestroy()) popups.push_back(child->name());
    summary["popups"] = std::move(popups);
}

// The player's progress as the saved-data manager holds it; nothing when the run has none.
void AddProgress(nlohmann::ordered_json& summary) {
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data == nullptr || data->gameData() == nullptr) return;
    const GameData& record = *data->gameData();
    summary["level"] = record.level;
    summary["exp"] = record.exp;
    auto items = nlohmann::ordered_json::object();
    // The ordered object searches its keys one by one on every insertion: the ids already listed are kept
    // beside it and each new one is appended, so a long inventory is summarised in time that grows with its
    // rows, not with their square.
    auto& listedItems = items.get_ref<nlohmann::ordered_json::object_t&>();
    std::unordered_set<std::string_view> listed;
    for (const CountObject& entry : record.inventory) {
        // The first entry of an id is the one the inventory uses.
        if (listed.insert(entry.id).second) listedItems.emplace_back(entry.id, entry.count);
    }
    summary["energy"] = items.value("ss_000", 0);
    summary["items"] = std::move(items);
    summary["saveFailures"] = data->saveFailures();
    // The story so far: the tutorials and dialogs played, and the tutorial running now ("" for none).
    summary["tutorials"] = record.tutorials;
    const TutorialController* tutorials = TutorialController::Instance();
    summary["activeTutorial"] = tutorials != nullptr ? tutorials->ActiveTutorial() : std::string();
    summary["dialogs"] = record.dialogs;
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
    // Where each registered building stands (its settled cell), by id.
    auto cells = nlohmann::ordered_json::object();
    for (const BuildingObject* building : MapManager::Instance()->GetAllBuildingOnMap())
        cells[building->id] = {building->OriginPos.x, building->OriginPos.y};
    summary["buildingCells"] = std::move(cells);
}

// The crafting queues of the island's crafting buildings, by building id: each entry's tool and the seconds
// until it is done (0 once done), in queue order.
void AddCrafting(nlohmann::ordered_json& summary) {
    MapManager* map = MapManager::Instance();
    if (map == nullptr || DataWrapperInfo::CurrentMap() == nullptr) return;
    auto crafting = nlohmann::ordered_json::object();
    for (const BuildingObject* building : map->GetAllBuildingOnMap()) {
        if (dynamic_cast<const CraftingBuilding*>(building) == nullptr) continue;
        auto queue = nlohmann::ordered_json::array();
        for (const ToolState* entry : DataWrapperTool::GetCraftingToolsByBuildingId(building->id)) {
            const int64_t left = DataWrapperTool::EndOf(*entry) - TimeManager::UnixTimeNow();
            queue.push_back({{"tool", entry->id}, {"secondsLeft", std::max<int64_t>(left, 0)}});
        }
        crafting[building->id] = std::move(queue);
    }
    summary["crafting"] = std::move(crafting);
}

// The order sources of the island, by source id: the orders delivered in the current batch, the ids of the
// four offered (in card order, delivered ones included) and the seconds until the batch's cycle ends (0
// once it has).
void AddOrders(nlohmann::ordered_json& summary) {
    const MapState* island = DataWrapperInfo::CurrentMap();
    if (island == nullptr) return;
    auto orders = nlohmann::ordered_json::object();
    for (const OrderSourceState& source : island->orderSources) {
        auto offered = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < source.orders.size() && i < 4; ++i)
            offered.push_back(source.orders[i].id);
        const int64_t left = static_cast<int64_t>(source.initTimeStamp) + OrderSourceObject::CYCLE_SECONDS -
                             TimeManager::UnixTimeNow();
        orders[source.sourceId] = {{"completed", source.CompleteCount()},
                                   {"offered", std::move(offered)},
                                   {"secondsLeft", std::max<int64_t>(left, 0)}};
    }
    summary["orders"] = std::move(orders);
}

// The stage of a standing mineral: 1 for the scene-placed mineral of its cell, one more for each
// successor since (the scene-placed stage stays hidden on the cell while a successor stands).
int StageOf(const Mineral& mineral) {
    for (const Mineral* placed : engine::Engine::Current().FindObjectsOfType<Mineral>(true)) {
        if (placed == &mineral || placed->gameObject()->activeInHierarchy() ||
            placed->CurrentCellPos() != mineral.CurrentCellPos())
            continue;
        int stage = 1;
        const ResourceData* row = ConfigWrapperResource::GetResourceData(placed->id);
        // Bounded by the sheet's size, so that a cycle in a broken sheet ends.
        for (std::size_t steps = ConfigWrapperResource::GetAllResources().size(); row != nullptr && steps > 0;
             --steps) {
            if (row->spawn.empty()) break;
            ++stage;
            if (row->spawn == mineral.id) return stage;
            row = ConfigWrapperResource::GetResourceData(row->spawn);
        }
    }
    return 1;
}

// The standing minerals of the island, in the order of its mineral registry, each with the zone its cell
// lies in (-1: none) and whether that zone is open, so that a script can pick one a worker can reach.
void AddMinerals(nlohmann::ordered_json& summary) {
    const MapManager* map = MapManager::Instance();
    if (map == nullptr) return;
    auto minerals = nlohmann::ordered_json::array();
    for (const Mineral* mineral : map->GetAllMinerals()) {
        const engine::Vector2Int cell = mineral->CurrentCellPos();
        minerals.push_back({{"id", mineral->id},
                            {"cell", {{"x", cell.x}, {"y", cell.y}}},
                            {"stage", StageOf(*mineral)},
                            {"zone", map->GetZone(cell)},
                            {"zoneOpen", map->IsZoneUnlock(cell)}});
    }
    summary["minerals"] = std::move(minerals);
}

// The main quests: the current island's active ones (progress against the sum of their requirements) and
// every completed one in the order the player completed them.
void AddQuests(nlohmann::ordered_json& summary) {
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data == nullptr || data->gameData() == nullptr) return;
    auto active = nlohmann::ordered_json::array();
    if (DataWrapperInfo::CurrentMap() != nullptr) {
        for (const QuestState& state : DataWrapperInfo::CurrentMap()->questStates) {
            const QuestData* row = ConfigWrapperQuest::GetQuestData(state.id);
            active.push_back({{"id", state.id},
                              {"progress", state.progress},
                              {"target", row != nullptr ? RequirementSum(*row) : 0}});
        }
    }
    summary["quests"] = {{"active", std::move(active)}, {"completed", data->gameData()->questsCompleted}};
}

// Today's daily quests in list order: progress against today's requirement and whether it was claimed.
void AddDailyQuests(nlohmann::ordered_json& summary) {
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data == nullptr || data->gameData() == nullptr) return;
    auto* daily = ManagerContainer::FindManager<DailyQuestController>();
    auto quests = nlohmann::ordered_json::array();
    for (const DailyQuestElementState& entry : data->gameData()->dailyQuestState.activeQuests) {
        const DailyQuestSOBase* kind = daily != nullptr ? daily->GetDailyQuestSO(entry.id) : nullptr;
        quests.push_back({{"id", entry.id},
                          {"progress", entry.progress},
                          {"target", kind != nullptr ? kind->GetRequirementCount() : 0},
                          {"claimed", entry.hasReceiveReward}});
    }
    summary["dailyQuests"] = std::move(quests);
}

// Where the map camera looks (world units) and how far it is zoomed (its orthographic size).
// The cloud services' start-up: ready for remote values, the device's tester flag, the game-services
// client's environment and login, and how often "Splash" was requested.
void AddServices(nlohmann::ordered_json& summary) {
    const FirebaseServiceController* facade = FirebaseServiceController::Instance();
    const Vorn::VornCoreBase* client = Vorn::VornCoreBase::GetInstance();
    const bool development = client != nullptr && client->environment == Vorn::Environment::Development;
    summary["services"] = {{"remoteReady", facade != nullptr && facade->hasCompleteInitFirebase},
                           {"isTester", FirebaseServiceController::isTester},
                           {"environment", development ? "Development" : "Production"},
                           {"loggedIn", client != nullptr && client->IsLoggedIn()},
                           {"splashRequests", facade != nullptr ? facade->splashRequests : 0}};
}

// The ad dispatcher: each stored placement's views counted today, this run's shows by kind, and whether a
// rewarded video holds the sound muted now.
void AddAds(nlohmann::ordered_json& summary) {
    const AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    auto placements = nlohmann::ordered_json::object();
    for (const AdsData& data : ads->adsDataCollection.adsCollection)
        placements[data.adsName] = data.adsCount;
    summary["ads"] = {
        {"placements", std::move(placements)},
        {"shown", {{"rewarded", ads->RewardedShown()}, {"interstitial", ads->InterstitialsShown()}}},
        {"muted", ads->IsMutedForVideo()}};
}

// The house ads: the campaigns in the list in use and their creatives available now.
void AddHouseAds(nlohmann::ordered_json& summary) {
    const PelkAdsController* house = PelkAdsController::Instance();
    if (house == nullptr) return;
    summary["houseAds"] = {{"campaigns", house->CampaignCount()}, {"creatives", house->AvailableCreatives()}};
}

// The wishing tree: the plays used in the period, when the period ends (0: none), and the cards matched in
// the open game's board (0 without one).
void AddWishingTree(nlohmann::ordered_json& summary) {
    const WishingTreePanel* panel = WishingTreePanel::ExistingInstance();
    summary["wishingTree"] = {{"freePlays", PlayerPrefController::TimesPlayedPerDay()},
                              {"adPlays", PlayerPrefController::AdsTimesPlayedPerDay()},
                              {"refreshAt", engine::PlayerPrefs::GetInt(WishingTreePanel::REFRESH_KEY, 0)},
                              {"matched", panel != nullptr ? panel->countCard : 0}};
}

// The pirate wheel of the current island: spins on the milestone track, whether today's free spin waits,
// and the ad spins taken today.
void AddWheel(nlohmann::ordered_json& summary) {
    const WheelState* wheel = PirateWheel::state();
    if (wheel == nullptr) return;
    summary["wheel"] = {
        {"progress", wheel->progress}, {"freeSpin", wheel->freeSpinToday}, {"adsSpins", wheel->adsSpinToday}};
}

// The rewarded-ads ladder: the steps claimed today and whether today's row is bought.
void AddAdsLadder(nlohmann::ordered_json& summary) {
    summary["adsLadder"] = {{"count", AdsRelaxPanel::Count()}, {"bought", AdsRelaxPanel::Bought()}};
}

// The purchases: the packs bought in the saved record, in order, and the store's transactions not yet
// confirmed (product ids).
void AddPurchases(nlohmann::ordered_json& summary) {
    auto bought = nlohmann::ordered_json::array();
    if (auto* data = ManagerContainer::FindManager<DataController>())
        if (const GameData* record = data->gameData())
            for (const std::string& name : record->iapPackBought)
                bought.push_back(name);
    auto pending = nlohmann::ordered_json::array();
    if (auto* store = engine::Engine::Current().FindService<engine::PurchaseStore>())
        for (const auto& transaction : store->Pending())
            pending.push_back(transaction.productId);
    summary["purchases"] = {{"bought", std::move(bought)}, {"pending", std::move(pending)}};
}

// The piggy bank as saved: its gems, its target (0 before it first unlocked) and whether it is full.
void AddPiggy(nlohmann::ordered_json& summary) {
    const GameData* record = nullptr;
    if (auto* data = ManagerContainer::FindManager<DataController>()) record = data->gameData();
    const PiggyBankState bank = record != nullptr ? record->piggyBankState : PiggyBankState{};
    summary["piggy"] = {{"progress", bank.progress},
                        {"target", bank.target},
                        {"full", bank.target > 0 && bank.progress >= bank.target}};
}

// The growth fund: the pack of the fund on offer (none when the HUD has no fund to offer) and the steps
// claimed over every fund.
void AddGrowthFund(nlohmann::ordered_json& summary, const engine::Engine& engine) {
    nlohmann::ordered_json offered = nullptr;
    for (const GrowthPackController* fund : engine.FindObjectsOfType<GrowthPackController>(true))
        if (fund->HasOffer() && static_cast<std::size_t>(fund->currentPackIndex) < fund->packNames.size())
            offered = fund->packNames[static_cast<std::size_t>(fund->currentPackIndex)];
    int claimed = 0;
    if (auto* data = ManagerContainer::FindManager<DataController>())
        if (const GameData* record = data->gameData())
            claimed = static_cast<int>(record->growthPackClaim.size());
    summary["growthFund"] = {{"offered", std::move(offered)}, {"claimed", claimed}};
}

// The seven-day login reward: the highest unlocked day index (-1 before the event starts), the day cells
// claimed, in day order, and whether the event is over.
void AddDailyReward(nlohmann::ordered_json& summary) {
    auto claimed = nlohmann::ordered_json::array();
    for (int32_t day = 0; day < DailyRewardPanel::CELLS; ++day)
        if (DailyRewardElement::IsClaimed(day)) claimed.push_back(day);
    summary["dailyReward"] = {
        {"dayCanGet", engine::PlayerPrefs::HasKey(DailyRewardController::DAY_PREF)
                          ? engine::PlayerPrefs::GetInt(DailyRewardController::DAY_PREF, 0)
                          : -1},
        {"claimed", std::move(claimed)},
        {"complete", engine::PlayerPrefs::GetInt(DailyRewardController::COMPLETE_PREF, 0) == 1}};
}

// The local notifications scheduled now, in the order they were scheduled: id, data text and local
// delivery time ("2026-01-02 19:55:00").
void AddNotifications(nlohmann::ordered_json& summary) {
    auto list = nlohmann::ordered_json::array();
    if (auto* notifications = engine::Engine::Current().FindService<engine::LocalNotifications>())
        for (const auto& n : notifications->Scheduled()) {
            std::string local;
            if (n.localTime) {
                const auto seconds = static_cast<std::time_t>(*n.localTime);
                std::tm at{};
                char text[32] = "";
                if (::gmtime_r(&seconds, &at) != nullptr)
                    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &at);
                local = text;
            }
            list.push_back({{"id", n.id}, {"data", n.intentData}, {"localTime", local}});
        }
    summary["notifications"] = std::move(list);
}

// The timed sales running, in the collection popup's tab order: the panel's class, its pack and the
// seconds left.
void AddSales(nlohmann::ordered_json& summary) {
    auto sales = nlohmann::ordered_json::array();
    if (const SaleCollectionPanel* panel = SaleCollectionPanel::ExistingInstance())
        for (const BaseSalePopup* sale : panel->GetActivePanels())
            sales.push_back({{"panel", sale->SaleKey()},
                             {"pack", sale->ActivePack() ? sale->ActivePack()->name : std::string()},
                             {"secondsLeft", sale->GetTimeLeftInSecond()}});
    summary["sales"] = std::move(sales);
}

// The HUD's mailbox: what its badge reads ("" before a count came) and the rows of its open panel as
// they read, in list order.
void AddMail(nlohmann::ordered_json& summary, const engine::Engine& engine) {
    const auto controllers = engine.FindObjectsOfType<MailBoxController>(true);
    if (controllers.empty()) return;
    const MailBoxController* controller = controllers.front();
    const engine::Text* count = controller->textCount.Get();
    const engine::GameObject* dot = controller->noti.Get();
    const bool badgeShown = count != nullptr && (dot == nullptr || dot->activeInHierarchy());
    auto rows = nlohmann::ordered_json::array();
    const auto panels = controller->OpenPanels();
    if (!panels.empty()) {
        for (const auto& row : panels.back()->mailItems) {
            const VornMailBoxItem* item = row.Get();
            if (item == nullptr || !item->gameObject()->activeSelf()) continue;
            const VornMailBoxItemUI* parts = item->uiManager.Get();
            const engine::Text* title = parts != nullptr ? parts->textTitle.Get() : nullptr;
            const engine::Text* date = parts != nullptr ? parts->textDate.Get() : nullptr;
            rows.push_back({{"title", title != nullptr ? title->displayedText() : std::string()},
                            {"date", date != nullptr ? date->displayedText() : std::string()}});
        }
    }
    summary["mail"] = {{"badge", badgeShown ? count->displayedText() : std::string()},
                       {"rows", std::move(rows)}};
}

// The ranking events of the saved state: the running ones in saved order (trigger point, server id, score,
// claimed milestone indexes, the rank its HUD icon shows) and the finished trigger points.
void AddEvents(nlohmann::ordered_json& summary) {
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data == nullptr || data->gameData() == nullptr) return;
    auto active = nlohmann::ordered_json::array();
    const LeaderBoardIconController* icons = LeaderBoardIconController::Instance();
    for (const EventState& event : data->gameData()->activeEvents) {
        // The rank the event's HUD icon shows; none before the board answered with the player's row.
        const LeaderboardIcon* icon =
            icons != nullptr ? icons->GetIconByTriggerPoint(event.triggerPoint) : nullptr;
        const std::optional<int> rank = icon != nullptr ? icon->rank() : std::nullopt;
        active.push_back({{"triggerPoint", event.triggerPoint},
                          {"id", event.id},
                          {"score", event.score},
                          {"claimed", event.rewardsClaimed},
                          {"rank", rank ? nlohmann::ordered_json(*rank) : nlohmann::ordered_json(nullptr)}});
    }
    summary["events"] = {{"active", std::move(active)},
                         {"finished", data->gameData()->finishedEventTriggerPoints}};
}

// The cloud account: the signed-in cloud user's id, the provider it came through, and the collections that
// hold a document of that user, once every post has landed (none while nobody is signed in).
void AddCloud(nlohmann::ordered_json& summary) {
    const FirebaseServiceController* facade = FirebaseServiceController::Instance();
    const bool signedIn = facade != nullptr && facade->IsSignedIn();
    auto documents = nlohmann::ordered_json::array();
    if (signedIn) {
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        const std::string suffix = "/" + facade->firebaseUser->userId;
        for (const std::string& name :
             engine::CloudDocuments::List(engine::CloudDocuments::Current().Folder())) {
            if (name.ends_with(suffix)) documents.push_back(name.substr(0, name.size() - suffix.size()));
        }
    }
    summary["cloud"] = {{"user", signedIn ? nlohmann::ordered_json(facade->firebaseUser->userId) : nullptr},
                        {"provider", signedIn ? nlohmann::ordered_json(facade->signInSource) : nullptr},
                        {"documents", std::move(documents)}};
}

void AddCamera(nlohmann::ordered_json& summary) {
    CameraController* controller = CameraController::Instance();
    const engine::Camera* camera = controller != nullptr ? controller->MainCamera() : nullptr;
    if (camera == nullptr) return;
    const engine::Vector3 p = camera->transform().position();
    auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    summary["camera"] = {{"x", round(p.x)}, {"y", round(p.y)}, {"size", round(camera->orthographicSize)}};
}
// The workers standing on the island, in the island's order: who, on which cell, and whether harvest work
// is queued or under way.
void AddCharacters(nlohmann::ordered_json& summary) {
    const CharacterController* controller = CharacterController::Instance();
    if (controller == nullptr) return;
    static constexpr const char* kNames[] = {"Karl", "Lara", "Franklin", "Robert", "Cupid", "Edwin"};
    auto characters = nlohmann::ordered_json::array();
    for (const auto& entry : controller->characters) {
        const Character* character = entry.Get();
        if (character == nullptr || !character->gameObject()->activeInHierarchy()) continue;
        const auto index = static_cast<std::size_t>(character->characterName);
        const engine::Vector2Int cell = character->CellPos();
        characters.push_back({{"name", index < std::size(kNames) ? kNames[index] : "?"},
                              {"cell", {{"x", cell.x}, {"y", cell.y}}},
                              {"busy", character->IsHarvesting()}});
    }
    summary["characters"] = std::move(characters);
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

    if (options_.hostsFile.empty()) {
        ServiceHosts::ResetToBuildSettings();
    } else if (auto fault = ServiceHosts::ApplyFile(options_.hostsFile)) {
        error_ = *fault;
        return false;
    }

    SimulationScript script;
    if (!options_.scriptFile.empty()) {
        std::ifstream in(options_.scriptFile);
        if (!in) {
            error_ = "cannot read script " + options_.scriptFile;
            return false;
        }
        if (!script.Parse(in, error_)) return false;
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
        const ScreenForRun screen(options_.screenWidth, options_.screenHeight);
        engine::Engine engine;
        engine::DataFolder::SetRoot(options_.dataDir);
        engine::PlayerPrefs::Reload();
        engine::CloudAnalytics::Current().SetLogFile(std::filesystem::path(options_.dataDir) / "cloud" /
                                                     "analytics.jsonl");
        RegisterContent();
        // The first frame in which island 1 is the active scene: how long the launch took.
        firstIslandFrame_ = -1;
        firstIslandSeconds_ = 0;
        const auto firstIsland = engine.AddHook(engine::FramePhase::EndFrame, [&] {
            if (firstIslandFrame_ >= 0 || !engine.activeScene() || engine.activeScene()->name() != "MAP_1")
                return;
            firstIslandFrame_ = engine.frameCount();
            firstIslandSeconds_ = engine.unscaledTime();
        });
        if (options_.seed) engine::Random::Instance().Seed(*options_.seed);
        // The outside services' stand-ins as the data folder's file and the script's opening lines set them.
        if (auto fault = engine::StandIns::ApplyFile(std::filesystem::path(options_.dataDir) /
                                                     engine::StandIns::FILE_NAME))
            engine::Log::Error("stand-ins not applied: " + *fault);
        if (!script.RunLeadingStandIns(error_)) ok = false;
        // With outside hosts, a frame begins only once the replies under way have come (waiting a second at
        // most): a script's waits then see the same replies however fast the hosts answer.
        std::optional<engine::Engine::HookId> awaitReplies;
        if (!options_.hostsFile.empty()) {
            awaitReplies = engine.AddHook(engine::FramePhase::BeginFrame, [] {
                for (int i = 0; i < 20 && engine::HttpClient::Current().ActiveTransfers() > 0; ++i)
                    engine::MainThreadDispatcher::Instance().WaitForWork(std::chrono::milliseconds(50));
            });
        }
        if (options_.onEngineStart) options_.onEngineStart(engine);
        if (ok) engine.LoadScene(FIRST_SCENE);
        SimulationScript::Actions actions;
        actions.screenshot = [this](const std::string& file, std::string& why) {
            if (TakeScreenshot(file)) return true;
            why = error_;
            return false;
        };
        actions.summary = [&] {
            const nlohmann::ordered_json now = Summarize(engine, temporary);
            if (options_.printSummary)
                options_.printSummary(now);
            else
                std::cout << now.dump() << std::endl;
        };
        if (ok) ok = script.Run(engine, actions, error_);
        if (ok) engine.RunSeconds(options_.seconds);
        if (ok && options_.drive) ok = options_.drive(engine, error_);
        if (ok && !options_.screenshotFile.empty()) ok = TakeScreenshot(options_.screenshotFile);

        // A run ends as a phone app is left: sent to the background (which forces the save of what is dirty),
        // then closed. A window that was closed has raised both already: once is what a phone does.
        if (!engine.isPaused()) engine.SetPaused(true);
        if (!engine.quitRequested()) engine.Quit();

        summary_ = Summarize(engine, temporary);
        engine.RemoveHook(firstIsland);
        if (awaitReplies) engine.RemoveHook(*awaitReplies);
    }
    // Island files are written in the background; the run is over once they are on the disk.
    engine::OrderedFileWriter::Instance().WaitUntilIdle();
    engine::WallClock::UseSystem();
    if (temporary) std::filesystem::remove_all(options_.dataDir, ec);
    return ok;
}

nlohmann::ordered_json Simulation::Summarize(const engine::Engine& engine, bool temporaryDataDir) const {
    auto summary = nlohmann::ordered_json::object();
    summary["scene"] = engine.activeScene() ? engine.activeScene()->name() : "";
    summary["frames"] = engine.frameCount();
    summary["seconds"] = std::round(engine.unscaledTime() * 1000.0) / 1000.0;
    summary["utc"] = TimeManager::UnixTimeNow();
    summary["newDays"] = TimeManager::newDaysRaised;
    summary["map1Frame"] = firstIslandFrame_ >= 0 ? nlohmann::ordered_json(firstIslandFrame_) : nullptr;
    summary["map1Seconds"] = firstIslandFrame_ >= 0
                                 ? nlohmann::ordered_json(std::round(firstIslandSeconds_ * 1000.0) / 1000.0)
                                 : nullptr;
    if (!temporaryDataDir) summary["dataDir"] = options_.dataDir;
    if (!screenshots_.empty()) summary["screenshots"] = screenshots_;
    AddProgress(summary);
    AddIsland(summary);
    AddCamera(summary);
    AddCharacters(summary);
    AddMinerals(summary);
    AddCrafting(summary);
    AddQuests(summary);
    AddDailyQuests(summary);
    AddOrders(summary);
    AddHud(summary);
    AddPopups(summary);
    AddServices(summary);
    AddAds(summary);
    AddWishingTree(summary);
    AddPurchases(summary);
    AddMail(summary, engine);
    AddEvents(summary);
    AddCloud(summary);
    AddHouseAds(summary);
    AddPiggy(summary);
    AddGrowthFund(summary, engine);
    AddWheel(summary);
    AddAdsLadder(summary);
    AddDailyReward(summary);
    AddNotifications(summary);
    AddSales(summary);
    // The outside links opened (mails, store and web pages), oldest first.
    summary["links"] = engine::UrlOpener::Opened();
    return summary;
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
