// The saved-data manager: owns the player's record, loads and writes "data.dat" and the island files, the
// delayed saver, the tutorial snapshot, the cloud-copy support and the energy regeneration.
#pragma once

#include "core/container/GameManager.h"
#include "data/accessors/BaseDataWrapper.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveWriter.h"
#include "engine/base/Event.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace game {

class DataControllerDelaySaver;

class DataController : public GameManager {
public:
    static constexpr const char* DATA_FILE = "data.dat";
    // "tt1_1_2" in the saved tutorials decides whether a save is kept at start.
    static constexpr const char* KEEP_SAVE_TUTORIAL = "tt1_1_2";
    static constexpr int ENERGY_INTERVAL = 120;
    static constexpr const char* ENERGY_ID = "ss_000";
    static constexpr float SAVE_INTERVAL = 5.0f;
    static constexpr float LANGUAGE_TASK_SECONDS = 5.0f;
    // A read that fails (not a damaged file: the disk did not answer) is tried this many times in all.
    static constexpr int READ_ATTEMPTS = 3;
    // After failed saves the delayed saver waits this long in real time, doubling up to the cap; a success
    // ends the episode. Forced saves (a pause) always try.
    static constexpr double RETRY_FIRST_SECONDS = 1;
    static constexpr double RETRY_MAX_SECONDS = 30;

    DataController();
    ~DataController() override;

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(DataController); }

    // "MAP_<id>.dat".
    static std::string MapFileName(int mapId);

    // Marks the record (and with `includeMap` the current island) as changed; writes nothing.
    void SaveData(bool includeMap);
    // Writes what is dirty; `onApplicationPauseOrForce` also writes within the saver's interval and writes a
    // pending tutorial snapshot. The texts are taken here; scrambling, wrapping and the writes themselves run
    // on the ordered file worker, the current island before "data.dat" (which is not written when the island
    // was not). True when the save started: the dirty flags are cleared and the saver's stamp moves; a write
    // that then fails is reported on a later frame and puts them back (the tutorial snapshot it carried
    // pending again). False when the folder took no file, while unforced saves back off after failures, or
    // while a file of the save could not be read this run: nothing changes.
    bool CheckSaveData(bool onApplicationPauseOrForce);
    // Starts the background write of a loaded island.
    void SaveMap(int mapId);
    // After the cloud copy was taken: writes the record and every loaded island, then deletes the other save
    // files (older generations, islands the copy does not hold, the advertising counters) once the record
    // is on the disk. Until then the old files stay, so a stop part-way never leaves the folder without a
    // whole save; a write that fails is tried again with the dirty flags, the deletion waiting for it.
    void SaveAllData();
    // The account reset: deletes the folder's save files (its own ".dat" files and their previous
    // generations; nothing in other folders and nothing else), each once its queued writes are done.
    void DeleteSaveFiles();
    // At a tutorial's start: the current island and the record as they are now become the next writes.
    void SaveBackUp();

    void LoadData();
    // Reads (or with `forceNewData`, or when it cannot be read, creates) an island and registers it in the
    // record's islands in place of any loaded island with that id.
    std::shared_ptr<MapState> LoadMapData(int mapId, bool forceNewData);
    void ResetData();
    // Installs a record taken from the cloud copy.
    void ReplaceData(GameData newData);
    // Forgets an island other than the current one.
    void ResetDataMap(int mapId);
    void LoadAllMap();
    // The plain JSON of an island's file, or of a fresh island when it has none (nothing is registered).
    std::string GetMapDataJSON(int mapId);
    void InitializeWrappers();

    // Blocks until every save write asked for so far is on the disk (tools, tests, the end of a run).
    void WaitForPendingWrites();

    // The save lock every island write holds.
    static std::mutex& threadLockHolder();

    // Raised once per spell of failing saves, at the second failure in a row: the player's progress is not
    // being saved (the disk is full or takes no file). The interface shows its notice from it.
    engine::Event<> progressNotSaved;
    // Raised once, at the first save held back because a save file could not be read this run (the disk did
    // not answer): nothing is written over it, so the progress of this run is not saved. A notice of its
    // own: freeing space would not help.
    engine::Event<> saveHeld;
    // Raised once, at the first save check of a run whose saved record could not be read and was replaced
    // by a new game (the record and its islands kept aside): the interface tells the player.
    engine::Event<> saveUnreadable;
    // Raised on the main thread when a save is on the disk whole: its island and "data.dat".
    engine::Event<> saved;
    // Saves that failed this run.
    int saveFailures() const { return saveFailures_; }

    // The record; none before LoadData.
    GameData* gameData() const { return gameData_.get(); }

    // Scene data: the accessors to initialise, in order (the player information before the quests).
    std::vector<std::shared_ptr<BaseDataWrapper>> dataWrappers;

    std::string gameDataBackUp;
    std::string mapDataBackUp;
    // The island the island snapshot belongs to.
    int mapDataBackUpId = 0;
    bool shouldSave = false;
    bool shouldSaveMap = false;
    engine::WeakRef<DataControllerDelaySaver> dataSaver;

private:
    struct LoadedText {
        std::optional<std::string> json;
        std::string error;
        bool absent = false;
        bool failedRead = false;   // the disk did not answer, however often asked
        bool fromPrevious = false; // the record is the file's previous generation
        uint64_t generation = 0;   // the save generation its trailer carries (0: none)
    };
    // The JSON of one save file; callers that may race a queued island write wait for it first.
    LoadedText ReadSaveFile(const std::string& fileName);
    // The record a save file holds: the file's own, or when that is damaged, not a file, or does not read,
    // its previous generation (one line logged). None when both are absent (`text.absent`) or neither reads
    // as `what` (`text.error`); `text` keeps the JSON read. A damaged file is kept aside; one that could not
    // be read is held: it is not written this run. `wrongIn` says why a record that reads is not the file's
    // own (empty when it is); such a record counts as damaged. With `notAfter`, a file of a later save
    // generation is ahead of the record it belongs to (a save cut short between its files): its previous
    // generation is read instead when that is not ahead too, and the file is kept aside.
    template <class Record>
    std::optional<Record> ReadRecord(const std::string& fileName, const char* what, LoadedText& text,
                                     const std::function<std::string(const Record&)>& wrongIn = {},
                                     uint64_t notAfter = 0);
    // Keeps an unreadable save beside the others under a name no loader or cleaner picks up (`reason` in it).
    void KeepUnreadableFile(const std::string& fileName, const char* reason = "corrupt");
    // A save file that could not be read is not written over this run.
    void Hold(const std::string& fileName, const std::string& error);
    bool IsHeld(const std::string& fileName) const;
    void NoteSaveFailure(const std::string& error);
    void NoteSaveSuccess();
    double RealNow() const;
    void SaveMap(int mapId, std::shared_ptr<SaveWriter::Round> round, uint64_t generation);
    void ReportLoadError(const std::string& message);
    std::filesystem::path MapPath(int mapId) const;
    bool IsSaveFileName(const std::string& fileName) const;

    void OnMapWritten(int mapId, bool ok, const std::string& error, std::string snapshot);
    // What a write of "data.dat" puts back when it fails.
    struct RecordWrite {
        uint64_t sequence = 0;
        std::string snapshot; // the tutorial snapshot it carried, if any
        bool withMap = false;
        double stamp = 0; // the saver's stamp before it
        uint64_t generation = 0;
        bool replacesAll = false; // a round of every island, after which the other save files go
    };
    void OnRecordWritten(bool ok, const std::string& error, RecordWrite write);

    void EnergyCatchUp();
    void EnergyTick();
    int DueEnergy(int64_t now) const;
    void GrantEnergy(int amount);
    engine::Routine EnergyRegeneration(std::weak_ptr<const void> alive);
    engine::Routine LanguageTask(std::weak_ptr<const void> alive);
    engine::Routine DailyLevelReport(std::weak_ptr<const void> alive);

    std::unique_ptr<GameData> gameData_;
    std::string loadedFrom_; // the file the record came from: "data.dat", its previous generation, or none
    SaveWriter writer_;
    uint64_t recordWrites_ = 0; // writes of "data.dat" started
    // Save generations: each write of "data.dat" takes the next one, and the islands of its round carry it
    // too; an island written alone carries that of the newest record on the disk, so it is never ahead.
    uint64_t saveGeneration_ = 0;    // the newest taken, or read from a file
    uint64_t writtenGeneration_ = 0; // of the newest record known to be on the disk
    uint64_t recordGeneration_ = 0;  // of the record loaded: islands of later saves are ahead of it
    // Islands written this run: their files are of this run's saves, which the record loaded at start
    // cannot answer for (a journey back to one must read what was written).
    std::vector<int> islandsWritten_;
    std::vector<std::string> heldFiles_;
    bool replaceAllPending_ = false; // the cloud copy was taken and is not yet whole on the disk
    void DeleteReplacedSaves();
    bool heldReported_ = false;
    int failureStreak_ = 0;
    double retryAt_ = 0; // real seconds before which unforced saves wait
    int saveFailures_ = 0;
    bool noticeRaised_ = false;
    bool saveUnreadable_ = false; // the record did not read and a new game took its place
    bool saveUnreadableTold_ = false;
    // Routines and completions reach this manager through it; they end once it is gone.
    std::shared_ptr<const void> alive_;
};

} // namespace game
