// The saved-data manager.
#include "data/save/DataController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/utils/Utils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/save/DataControllerDelaySaver.h"
#include "data/save/PlatformCalls.h"
#include "data/save/PlayerPrefController.h"
#include "data/save/ReplacedRecordListener.h"
#include "data/save/SaveFile.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Localization.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/WallClock.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/TextBuffer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

namespace game {

namespace {

// The UTC calendar day of a Unix stamp as year * 10000 + month * 100 + day.
int UtcDay(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

// The record as the file holds it: its islands written empty and no tutorial in progress, whatever the live
// record says while one runs.
void RecordText(GameData& data, engine::TextBuffer& out) {
    const bool playing = std::exchange(data.isPlayingTutorial, false);
    engine::JsonRecord::ToJson(data, out);
    data.isPlayingTutorial = playing;
}

} // namespace

DataController::DataController()
    : alive_(std::make_shared<char>()) {}

DataController::~DataController() {
    // Routines and completions that are still scheduled see the manager gone; queued island writes finish in
    // the queue's destructor.
    alive_.reset();
}

std::mutex& DataController::threadLockHolder() {
    return engine::OrderedFileWriter::WriteLock();
}

std::string DataController::MapFileName(int mapId) {
    return "MAP_" + std::to_string(mapId) + ".dat";
}

std::filesystem::path DataController::MapPath(int mapId) const {
    return engine::DataFolder::Root() / MapFileName(mapId);
}

// ---- Start-up ----

void DataController::Initialize() {
    PlayerPrefController::OnGameStart();

    gameData_.reset();
    LoadData();
    const auto& tutorials = gameData_->tutorials;
    if (std::find(tutorials.begin(), tutorials.end(), KEEP_SAVE_TUTORIAL) != tutorials.end()) {
        DataWrapperInfo::SetCurrentMap(LoadMapData(1, false));
    } else {
        // A save made before the first tutorial was finished starts over; the save it replaces is kept.
        if (!loadedFrom_.empty()) KeepUnreadableFile(loadedFrom_, "replaced");
        ResetData();
    }
    gameData_->isPlayingTutorial = false;
    InitializeWrappers();

    ManagerContainer* container = ManagerContainer::Instance();
    if (container == nullptr) {
        engine::Log::Error(
            "DataController: no manager container; the saver and the energy regeneration do not run");
        return;
    }
    // On the holder that survives scene changes.
    ManagerExtension::StartCoroutine(this, EnergyRegeneration(alive_), false);

    auto* saverObject = engine::GameObject::Create("DataControllerSaver", container->gameObject());
    auto* saver = saverObject->AddComponent<DataControllerDelaySaver>();
    std::weak_ptr<const void> alive = alive_;
    saver->Init([this, alive](bool force) { return !alive.expired() && CheckSaveData(force); },
                [alive] {
                    if (alive.expired()) return;
                    // The cloud copy of the state being left goes first; the forced write follows.
                    platformcalls::PostData(false);
                });
    dataSaver = saver;

    ManagerExtension::StartCoroutine(this, LanguageTask(alive_), false);
    ManagerExtension::StartCoroutine(this, DailyLevelReport(alive_), false);
}

engine::Routine DataController::LanguageTask(std::weak_ptr<const void> alive) {
    const double end = engine::Time::time() + LANGUAGE_TASK_SECONDS;
    while (!alive.expired() && engine::Time::time() <= end) {
        const std::string wanted = PlayerPrefController::CurrentLanguage();
        auto selected = engine::Localization::SelectedLocale();
        if (!wanted.empty() && (!selected || selected->name != wanted)) {
            engine::Localization::SelectLocaleByName(wanted);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine DataController::DailyLevelReport(std::weak_ptr<const void> alive) {
    // "Today" is the server's day: before its time arrives the clock reads 0, which would file the report
    // under 1970 and then skip every real day.
    while (!TimeManager::HasInit()) {
        co_await engine::NextFrame{};
        if (alive.expired()) co_return;
    }
    const int32_t now = TimeManager::UnixTimeNow();
    if (UtcDay(PlayerPrefController::LogLevelTimeStamp()) != UtcDay(now)) {
        platformcalls::TrackLevel();
        PlayerPrefController::SetLogLevelTimeStamp(now);
    }
}

void DataController::InitializeWrappers() {
    if (!gameData_) return;
    for (const auto& wrapper : dataWrappers) {
        if (!wrapper) continue;
        try {
            wrapper->Initialize(*gameData_);
        } catch (const std::exception& e) {
            engine::Log::Exception("DataController.InitializeWrappers", e);
            engine::Log::Error("Initialize data wrapper failed: " + wrapper->Name());
        } catch (...) {
            engine::Log::Exception("DataController.InitializeWrappers", std::current_exception());
            engine::Log::Error("Initialize data wrapper failed: " + wrapper->Name());
        }
    }
}

// ---- Loading ----

DataController::LoadedText DataController::ReadSaveFile(const std::string& fileName) {
    LoadedText result;
    switch (engine::DataFolder::KindOf(fileName)) {
    case engine::FileSystem::Kind::Absent:
        result.absent = true;
        return result;
    case engine::FileSystem::Kind::Other:
        result.error = fileName + " is not a file";
        return result;
    case engine::FileSystem::Kind::File:
        break;
    }
    std::string error;
    std::optional<std::string> bytes;
    // A read that fails says nothing of the file: the disk was busy or out of handles. Asked again, it
    // usually answers; treating it as a damaged save would replace a good one with a new game.
    for (int attempt = 0; attempt < READ_ATTEMPTS && !bytes; ++attempt)
        bytes = engine::DataFolder::ReadAll(fileName, &error);
    if (!bytes) {
        result.failedRead = true;
        result.error = "cannot read " + fileName + " (" + std::to_string(READ_ATTEMPTS) + " tries): " + error;
        return result;
    }
    result.json = SaveFile::DecodeSealed(*bytes, &error, &result.generation);
    if (!result.json) result.error = fileName + " is not a save file: " + error;
    return result;
}

template <class Record>
std::optional<Record>
DataController::ReadRecord(const std::string& fileName, const char* what, LoadedText& text,
                           const std::function<std::string(const Record&)>& wrongIn, uint64_t notAfter) {
    auto readFrom = [&](const std::string& name, LoadedText& out) -> std::optional<Record> {
        out = ReadSaveFile(name);
        if (!out.json) return std::nullopt;
        std::string error;
        std::optional<Record> record = engine::JsonRecord::FromJson<Record>(*out.json, &error);
        if (!record) {
            out.error = name + " does not hold " + what + ": " + error;
        } else if (wrongIn) {
            // A record that reads but belongs elsewhere counts as damaged: played, it would never be saved
            // back under its own name.
            if (std::string why = wrongIn(*record); !why.empty()) {
                out.error = name + " does not hold " + what + ": " + why;
                out.json.reset();
                record.reset();
            }
        }
        return record;
    };
    const std::string previousName = SaveWriter::PreviousName(fileName);
    if (std::optional<Record> record = readFrom(fileName, text)) {
        if (notAfter == 0 || text.generation <= notAfter) return record;
        // Its save was cut short after this file and before its record: the previous generation is the one
        // that goes with the record.
        const std::string ahead = fileName + " is ahead of its record (save " +
                                  std::to_string(text.generation) + ", the record's " +
                                  std::to_string(notAfter) + ")";
        LoadedText previous;
        std::optional<Record> earlier = readFrom(previousName, previous);
        if (!earlier || previous.generation > notAfter) {
            engine::Log::Warning(ahead + "; no earlier generation of it goes with the record, so it is read");
            return record;
        }
        engine::Log::Warning(ahead + "; its previous generation " + previousName + " is read instead");
        KeepUnreadableFile(fileName, "ahead");
        text = std::move(previous);
        text.fromPrevious = true;
        return earlier;
    }
    if (text.failedRead) {
        Hold(fileName, text.error);
    } else if (!text.absent) {
        // Damaged, or not a file: kept aside, so the save that takes its place never destroys it.
        KeepUnreadableFile(fileName);
    }
    LoadedText previous;
    std::optional<Record> record = readFrom(previousName, previous);
    if (!record) {
        if (!previous.absent) engine::Log::Error(previous.error);
        return std::nullopt;
    }
    engine::Log::Warning((text.absent ? fileName + " is missing" : text.error) +
                         "; its previous generation " + previousName + " is read instead");
    text.json = std::move(previous.json);
    text.fromPrevious = true;
    text.absent = false;
    text.generation = previous.generation;
    return record;
}

void DataController::KeepUnreadableFile(const std::string& fileName, const char* reason) {
    const auto stamp = static_cast<int64_t>(std::floor(engine::WallClock::NowUtc()));
    // Not ending in ".dat": neither a loader nor the save cleaner picks the copy up.
    const std::string copyName = fileName + "." + reason + "-" + std::to_string(stamp);
    if (auto kept = engine::DataFolder::KeepAside(fileName, copyName)) {
        engine::Log::Warning(fileName + " is kept as " + *kept + " before anything takes its place");
        return;
    }
    engine::Log::Error(fileName + " could not be kept as " + copyName);
}

void DataController::Hold(const std::string& fileName, const std::string& error) {
    if (IsHeld(fileName)) return;
    heldFiles_.push_back(fileName);
    engine::Log::Error(error + "; " + fileName + " is not written this run, so what it holds is not lost");
}

bool DataController::IsHeld(const std::string& fileName) const {
    return std::find(heldFiles_.begin(), heldFiles_.end(), fileName) != heldFiles_.end();
}

void DataController::ReportLoadError(const std::string& message) {
    platformcalls::SaveErrorData(message);
    platformcalls::ReportBug("Error Load Data", message);
}

void DataController::LoadData() {
    LoadedText text;
    loadedFrom_.clear();
    recordGeneration_ = 0;
    std::optional<GameData> data = ReadRecord<GameData>(DATA_FILE, "the player's record", text);
    if (data) {
        if (text.fromPrevious) ReportLoadError(text.error);
        gameData_ = std::make_unique<GameData>(std::move(*data));
        loadedFrom_ = text.fromPrevious ? SaveWriter::PreviousName(DATA_FILE) : std::string(DATA_FILE);
        recordGeneration_ = text.generation;
        writtenGeneration_ = text.generation;
        saveGeneration_ = std::max(saveGeneration_, text.generation);
        return;
    }
    if (text.absent) {
        engine::Log::Info("Init New Data");
        ResetData();
        return;
    }
    engine::Log::Error(text.error);
    ReportLoadError(text.error);
    // What could not be read is kept aside, or, when the disk did not answer, left in place and not written
    // over this run; a new game is played meanwhile. The islands belong to the record that was lost: the
    // new game's would write over them, so they are kept aside beside it first.
    if (!IsHeld(DATA_FILE)) {
        for (const std::string& name : engine::DataFolder::ListFiles()) {
            if (name.find('/') == std::string::npos && name.starts_with("MAP_") &&
                (name.ends_with(".dat") || name.ends_with(".dat.prev")))
                KeepUnreadableFile(name, "record-unreadable");
        }
    }
    saveUnreadable_ = true;
    ResetData();
}

std::shared_ptr<MapState> DataController::LoadMapData(int mapId, bool forceNewData) {
    std::shared_ptr<MapState> map;
    if (!forceNewData) {
        const std::string fileName = MapFileName(mapId);
        writer_.WaitFor(MapPath(mapId));
        LoadedText text;
        auto otherIsland = [mapId](const MapState& read) {
            return read.id == mapId
                       ? std::string()
                       : "it holds island " + std::to_string(read.id) + ", not " + std::to_string(mapId);
        };
        // Only against the record this run loaded (a new game's islands are new, so none is ahead of it),
        // and only for a file this run has not written.
        const bool writtenThisRun =
            std::find(islandsWritten_.begin(), islandsWritten_.end(), mapId) != islandsWritten_.end();
        const uint64_t notAfter = loadedFrom_.empty() || writtenThisRun ? 0 : recordGeneration_;
        if (std::optional<MapState> read =
                ReadRecord<MapState>(fileName, "an island", text, otherIsland, notAfter)) {
            saveGeneration_ = std::max(saveGeneration_, text.generation);
            map = std::make_shared<MapState>(std::move(*read));
            DataWrapperQuest::LoadAchievementDictionary(map);
            map->UpdateDictionary();
        } else if (!text.absent) {
            engine::Log::Error(text.error);
        }
    }
    if (!map) {
        map = std::make_shared<MapState>(MapState::CreateNew(mapId));
        DataWrapperQuest::InitSideQuest(mapId);
        map->UpdateDictionary();
    }
    if (gameData_) {
        gameData_->maps.Drop(mapId);
        gameData_->maps.push_back(map);
    }
    DataWrapperQuest::LoadSideQuestsDict();
    return map;
}

void DataController::ResetData() {
    // The previous record stays alive until the accessors have moved to the new one.
    std::unique_ptr<GameData> previous = std::move(gameData_);
    gameData_ = std::make_unique<GameData>();
    // Accessors already registered write into the new record while the new island is set up (its side-quest
    // line), not into the one being dropped.
    for (const auto& wrapper : dataWrappers) {
        if (wrapper && wrapper->gameData != nullptr) wrapper->gameData = gameData_.get();
    }
    DataWrapperInfo::SetCurrentMap(LoadMapData(1, true));
    PlayerPrefController::SetCurrentMap(1);
    InitializeWrappers();
}

void DataController::ReplaceData(GameData newData) {
    std::unique_ptr<GameData> previous = std::move(gameData_);
    gameData_ = std::make_unique<GameData>(std::move(newData));
    std::erase_if(gameData_->maps, [](const std::shared_ptr<MapState>& m) { return !m; });
    for (const auto& map : gameData_->maps) {
        // Islands of a cloud copy come without their in-memory indexes; without them every look-up by cell
        // would miss and add a second record for the cell.
        DataWrapperQuest::LoadAchievementDictionary(map);
        map->UpdateDictionary();
    }
    const std::shared_ptr<MapState> island1 = gameData_->maps.Find(1);
    if (!island1) engine::Log::Error("DataController.ReplaceData: the record holds no island 1");
    DataWrapperInfo::SetCurrentMap(island1);
    InitializeWrappers();
    // The ranking events of the replaced record stop counting; those of the new one are taken up.
    if (auto* board = ReplacedRecordListener::Slot().Get()) board->OnRecordReplaced();
}

// ---- Writing ----

void DataController::SaveData(bool includeMap) {
    shouldSave = true;
    shouldSaveMap = shouldSaveMap || includeMap;
}

bool DataController::CheckSaveData(bool onApplicationPauseOrForce) {
    if (saveUnreadable_ && !saveUnreadableTold_) {
        // Told once, by the first save of the new game, when the interface is up to hear it.
        saveUnreadableTold_ = true;
        engine::Log::Warning(
            "The saved game could not be read: a new game is played, and the old save is kept "
            "aside");
        saveUnreadable.Invoke();
    }
    if (!shouldSave || !gameData_) return false;
    // The snapshot outlives its tutorial by a few seconds. A forced save after the tutorial was recorded
    // writes what the player has now: the snapshot would undo the progress made since its end.
    if (onApplicationPauseOrForce && !gameData_->isPlayingTutorial) {
        gameDataBackUp.clear();
        mapDataBackUp.clear();
    }
    if (!gameDataBackUp.empty() && !onApplicationPauseOrForce) return false;
    // After failures the delayed saver waits; a pause, a purchase or a journey still tries at once.
    if (!onApplicationPauseOrForce && RealNow() < retryAt_) return false;
    const int mapId = PlayerPrefController::CurrentMap();
    if (IsHeld(DATA_FILE) || (shouldSaveMap && IsHeld(MapFileName(mapId)))) {
        // A file that could not be read is not written over, and a save is both files or neither.
        if (!heldReported_) {
            heldReported_ = true;
            engine::Log::Error("Progress is not saved this run: a save file could not be read");
            saveHeld.Invoke();
        }
        return false;
    }

    const bool useSnapshot = onApplicationPauseOrForce && !gameDataBackUp.empty();
    engine::TextBuffer text = writer_.TakeBuffer(DATA_FILE);
    if (useSnapshot)
        text.Assign(gameDataBackUp);
    else
        RecordText(*gameData_, text);
    DataControllerDelaySaver* saver = dataSaver.Get();
    std::string error;
    auto prepared = writer_.Prepare(DATA_FILE, error);
    if (!prepared) {
        // Both flags, the snapshot and the stamp stay as they are: a later frame tries again.
        NoteSaveFailure(error);
        return false;
    }
    RecordWrite write;
    write.sequence = ++recordWrites_;
    write.generation = ++saveGeneration_;
    write.snapshot = useSnapshot ? gameDataBackUp : std::string();
    write.withMap = shouldSaveMap;
    write.stamp = saver != nullptr ? saver->LocalDataTimeStamp : 0;
    write.replacesAll = replaceAllPending_;
    if (useSnapshot) gameDataBackUp.clear();
    // The island goes first: when it cannot be written, the record is not either, and both stay dirty.
    auto round = shouldSaveMap || write.replacesAll ? std::make_shared<SaveWriter::Round>() : nullptr;
    if (write.replacesAll) {
        // Every island of the copy taken, in list order.
        const std::vector<std::shared_ptr<MapState>> islands(gameData_->maps.begin(), gameData_->maps.end());
        for (const auto& map : islands)
            SaveMap(map->id, round, write.generation);
    } else if (round) {
        SaveMap(mapId, round, write.generation);
    }
    std::weak_ptr<const void> alive = alive_;
    writer_.Write(
        std::move(*prepared), std::move(text),
        [this, alive, write](bool ok, const std::string& failure) mutable {
            if (!alive.expired()) OnRecordWritten(ok, failure, std::move(write));
        },
        round, write.generation);
    shouldSave = false;
    shouldSaveMap = false;
    if (saver != nullptr) saver->LocalDataTimeStamp = engine::Time::time();
    return true;
}

void DataController::OnRecordWritten(bool ok, const std::string& error, RecordWrite write) {
    if (ok) {
        writtenGeneration_ = std::max(writtenGeneration_, write.generation);
        if (write.replacesAll && replaceAllPending_) {
            replaceAllPending_ = false;
            DeleteReplacedSaves();
        }
        NoteSaveSuccess();
        saved.Invoke();
        return;
    }
    NoteSaveFailure(error);
    // A later write carries newer state and answers for itself; only the newest puts things back.
    if (write.sequence != recordWrites_) return;
    shouldSave = true;
    shouldSaveMap = shouldSaveMap || write.withMap;
    if (!write.snapshot.empty() && gameDataBackUp.empty()) gameDataBackUp = std::move(write.snapshot);
    // The stamp goes back: the saver tries again once the back-off allows, as after a failure found at once.
    if (auto* saver = dataSaver.Get()) saver->LocalDataTimeStamp = write.stamp;
}

double DataController::RealNow() const {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().unscaledTime() : 0;
}

void DataController::NoteSaveFailure(const std::string& error) {
    ++saveFailures_;
    ++failureStreak_;
    const double wait =
        std::min(RETRY_MAX_SECONDS, RETRY_FIRST_SECONDS * std::ldexp(1.0, std::min(failureStreak_ - 1, 16)));
    retryAt_ = RealNow() + wait;
    // One error for a spell of failures, not one per try: a full disk would otherwise fill the log.
    if (failureStreak_ == 1) {
        engine::Log::Error(std::string("Saving ") + DATA_FILE + " failed: " + error +
                           "; trying again after a wait that grows up to " +
                           std::to_string(static_cast<int>(RETRY_MAX_SECONDS)) + " s");
    }
    if (failureStreak_ == 2 && !noticeRaised_) {
        noticeRaised_ = true;
        progressNotSaved.Invoke();
    }
}

void DataController::NoteSaveSuccess() {
    if (failureStreak_ > 0) {
        engine::Log::Warning(std::string("Saving ") + DATA_FILE + " works again after " +
                             std::to_string(failureStreak_) + " failed attempts");
    }
    failureStreak_ = 0;
    retryAt_ = 0;
    noticeRaised_ = false;
}

void DataController::SaveMap(int mapId) {
    SaveMap(mapId, nullptr, writtenGeneration_);
}

void DataController::SaveMap(int mapId, std::shared_ptr<SaveWriter::Round> round, uint64_t generation) {
    if (!gameData_) return;
    const std::shared_ptr<MapState> map = gameData_->maps.Find(mapId);
    if (!map) return;
    if (IsHeld(MapFileName(mapId))) return;
    engine::TextBuffer text = writer_.TakeBuffer(MapFileName(mapId));
    std::string snapshot;
    if (!mapDataBackUp.empty() && mapDataBackUpId == mapId) {
        snapshot = std::move(mapDataBackUp);
        mapDataBackUp.clear();
        text.Assign(snapshot);
    } else {
        engine::JsonRecord::ToJson(*map, text);
    }
    if (std::find(islandsWritten_.begin(), islandsWritten_.end(), mapId) == islandsWritten_.end())
        islandsWritten_.push_back(mapId);
    std::weak_ptr<const void> alive = alive_;
    writer_.Write(
        MapPath(mapId), std::move(text),
        [this, alive, mapId, snapshot = std::move(snapshot)](bool ok, const std::string& error) mutable {
            if (!alive.expired()) OnMapWritten(mapId, ok, error, std::move(snapshot));
        },
        std::move(round), generation);
}

void DataController::OnMapWritten(int mapId, bool ok, const std::string& error, std::string snapshot) {
    if (ok) return;
    // Within a spell of failing saves the record's failure answers for the round: one error per spell.
    if (failureStreak_ == 0) engine::Log::Error("Saving " + MapFileName(mapId) + " failed: " + error);
    // The island's changes are not on the disk: they are written again with the next save instead of waiting
    // for the island's next change, and a snapshot that was not written stays the one to write.
    if (!snapshot.empty() && mapDataBackUp.empty()) {
        mapDataBackUp = std::move(snapshot);
        mapDataBackUpId = mapId;
    }
    if (mapId == PlayerPrefController::CurrentMap()) SaveData(true);
}

void DataController::SaveBackUp() {
    if (!gameData_) return;
    if (MapState* map = DataWrapperInfo::CurrentMap()) {
        mapDataBackUp = engine::JsonRecord::ToJson(*map);
        mapDataBackUpId = map->id;
    }
    engine::TextBuffer record;
    RecordText(*gameData_, record);
    gameDataBackUp = record.ToString();
}

bool DataController::IsSaveFileName(const std::string& fileName) const {
    // Only the folder's own ".dat" files and their previous generations; kept copies of unreadable saves and
    // other folders are not saves.
    return fileName.find('/') == std::string::npos &&
           (fileName.ends_with(".dat") || fileName.ends_with(".dat.prev"));
}

void DataController::SaveAllData() {
    if (!gameData_) {
        engine::Log::Error("Game: no gamedata");
        return;
    }
    // The player chose the copy over what is on the disk, files that could not be read included: they may
    // be written again.
    std::erase_if(heldFiles_, [this](const std::string& file) { return IsSaveFileName(file); });
    auto& maps = gameData_->maps;
    std::erase_if(maps, [](const std::shared_ptr<MapState>& m) { return !m; });
    // Snapshots taken before the copy came describe the old game.
    gameDataBackUp.clear();
    mapDataBackUp.clear();
    replaceAllPending_ = true;
    SaveData(true);
    CheckSaveData(true);
}

void DataController::DeleteReplacedSaves() {
    std::vector<std::string> kept{DATA_FILE};
    if (gameData_) {
        for (const auto& map : gameData_->maps)
            if (map) kept.push_back(MapFileName(map->id));
    }
    for (const std::string& file : engine::DataFolder::ListFiles()) {
        if (!IsSaveFileName(file) || std::find(kept.begin(), kept.end(), file) != kept.end()) continue;
        writer_.WaitFor(engine::DataFolder::Root() / file);
        std::string error;
        if (!engine::DataFolder::Delete(file, &error))
            engine::Log::Error("Deleting " + file + " failed: " + error);
    }
}

void DataController::DeleteSaveFiles() {
    for (const std::string& file : engine::DataFolder::ListFiles()) {
        if (!IsSaveFileName(file)) continue;
        writer_.WaitFor(engine::DataFolder::Root() / file);
        std::string error;
        if (engine::DataFolder::Delete(file, &error)) {
            std::erase(heldFiles_, file);
        } else {
            engine::Log::Error("Deleting " + file + " failed: " + error);
        }
    }
}

void DataController::ResetDataMap(int mapId) {
    if (mapId == PlayerPrefController::CurrentMap() || !gameData_) return;
    auto& completed = gameData_->questsCompleted;
    auto& dialogs = gameData_->dialogs;
    for (const QuestData& quest : ConfigWrapperQuest::GetAllQuest()) {
        if (quest.mapId != mapId) continue;
        std::erase(completed, quest.id);
        DataWrapperQuest::GetAllCompleteQuest().erase(quest.id);
        std::erase(dialogs, quest.dialogId);
    }
    gameData_->maps.Drop(mapId);
    std::erase_if(gameData_->sideQuestStates, [mapId](const SideQuestState& s) { return s.mapId == mapId; });
    // The island's previous generation goes with it, or a later load would bring the island back.
    for (const std::string& fileName : {MapFileName(mapId), SaveWriter::PreviousName(MapFileName(mapId))}) {
        writer_.WaitFor(engine::DataFolder::Root() / fileName);
        if (!engine::DataFolder::Exists(fileName)) continue;
        std::string error;
        if (engine::DataFolder::Delete(fileName, &error)) {
            std::erase(heldFiles_, fileName);
        } else {
            engine::Log::Error("Deleting " + fileName + " failed: " + error);
        }
    }
    DataWrapperQuest::LoadSideQuestsDict();
    engine::PlayerPrefs::SetInt("map_event_1_time_end", 0);
    shouldSave = true;
    shouldSaveMap = true;
}

void DataController::LoadAllMap() {
    if (!gameData_) return;
    const int current = PlayerPrefController::CurrentMap();
    // Island ids start at 1; with no island loaded the count would name island 0.
    const int from = std::max(1, static_cast<int>(gameData_->maps.size()));
    // The count comes from data.dat: only islands the island sheet has can be loaded (a count of
    // 2147483647 would never end, and each load scans the islands already loaded).
    const int islands = ConfigWrapperMap::IslandSlots();
    if (gameData_->mapDataCount > islands) {
        engine::Log::Error("The saved island count " + std::to_string(gameData_->mapDataCount) +
                           " is beyond the island sheet's " + std::to_string(islands) +
                           " islands; only those are loaded");
    }
    const int last = std::min(gameData_->mapDataCount, islands);
    for (int id = from; id <= last; ++id) {
        if (id != current) LoadMapData(id, false);
    }
}

std::string DataController::GetMapDataJSON(int mapId) {
    const std::string fileName = MapFileName(mapId);
    writer_.WaitFor(MapPath(mapId));
    LoadedText text;
    // Only an island goes to the cloud copy: text that unwraps but does not read as one counts as unreadable.
    if (ReadRecord<MapState>(fileName, "an island", text)) return std::move(*text.json);
    if (!text.absent) engine::Log::Error(text.error);
    return engine::JsonRecord::ToJson(MapState::CreateNew(mapId));
}

void DataController::WaitForPendingWrites() {
    writer_.WaitUntilIdle();
}

// ---- Energy regeneration ----

engine::Routine DataController::EnergyRegeneration(std::weak_ptr<const void> alive) {
    while (!TimeManager::HasInit()) {
        co_await engine::NextFrame{};
        if (alive.expired()) co_return;
    }
    EnergyCatchUp();
    for (;;) {
        if (alive.expired()) co_return;
        EnergyTick();
        co_await engine::WaitSecondsRealtime{1.0};
    }
}

void DataController::EnergyCatchUp() {
    if (!gameData_) return;
    const int n = DueEnergy(TimeManager::UnixTimeNow());
    if (n >= 1) GrantEnergy(n);
    DataWrapperInfo::SetEnergyCoolDown(ENERGY_INTERVAL);
}

void DataController::EnergyTick() {
    if (!gameData_) return;
    const int32_t now = TimeManager::UnixTimeNow();
    if (DataWrapperItem::Energy() >= DataWrapperInfo::MaxEnergy()) {
        // A full bar keeps the count from starting.
        gameData_->energyAddTimeStamp = now;
        return;
    }
    const int64_t coolDown = static_cast<int64_t>(gameData_->energyAddTimeStamp) + ENERGY_INTERVAL - now;
    DataWrapperInfo::SetEnergyCoolDown(static_cast<int>(coolDown));
    if (coolDown > 0) return;
    const int n = DueEnergy(now);
    GrantEnergy(n);
    shouldSave = true;
    if (n > 1) {
        if (auto* bus = ManagerExtension::GetManager<MessageManager>()) {
            bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>({.instant = true}));
        }
    }
}

int DataController::DueEnergy(int64_t now) const {
    // Whole intervals waited since the stamp, no more than the bar has room for.
    const int64_t waited = (now - gameData_->energyAddTimeStamp) / ENERGY_INTERVAL;
    const int64_t room = static_cast<int64_t>(DataWrapperInfo::MaxEnergy()) - DataWrapperItem::Energy();
    return static_cast<int>(std::min(waited, room));
}

void DataController::GrantEnergy(int amount) {
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + amount);
    const int64_t now = TimeManager::UnixTimeNow();
    int64_t stamp =
        static_cast<int64_t>(gameData_->energyAddTimeStamp) + static_cast<int64_t>(ENERGY_INTERVAL) * amount;
    stamp = std::clamp<int64_t>(stamp, 0, std::max<int64_t>(now, 0));
    gameData_->energyAddTimeStamp = static_cast<int32_t>(stamp);
    platformcalls::LogCurrencyEarn(ENERGY_ID, "auto_replenish", amount, "Ingame");
}

} // namespace game
