// Player preferences kept in one file of the data folder.
#include "engine/io/PlayerPrefs.h"

#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// Holds typed preferences in memory and writes them back as one JSON document. Getters and setters
// reach the values through Loaded, which takes the mutex and reads the file when the data folder's
// root differs from the one last loaded. Setters and deletions only mark the store dirty; Save
// does the writing, called directly or by AutoSave, which the first change creates while an engine
// runs. The mutex guards the other fields, and it is not recursive, so no code holding it may call
// back into the public methods.
struct Store {
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    std::optional<std::filesystem::path> loadedFrom;
    bool dirty = false;
    int failedSaves = 0; // in a row; a full disk is logged once, not at every try
};

Store& TheStore() {
    static Store store;
    return store;
}

// The caller must hold the mutex. Everything in memory is replaced, unsaved changes included.
void LoadLocked(Store& store) {
    store.values.clear();
    store.dirty = false;
    store.failedSaves = 0;
    // Recorded before the read, so a missing or unreadable file also counts as loaded and is not
    // tried again at every access.
    store.loadedFrom = DataFolder::Root();
    if (!DataFolder::Exists(PlayerPrefs::kFileName)) return;
    std::string error;
    auto text = DataFolder::ReadAll(PlayerPrefs::kFileName, &error);
    nlohmann::json doc;
    if (text) {
        doc = nlohmann::json::parse(*text, nullptr, false);
        // Valid JSON of another shape, such as [1, 2], is treated like a syntax error.
        if (doc.is_discarded() || !doc.is_object()) error = "not a preferences file";
    }
    if (!text || !error.empty()) {
        // Keep what could not be read: it may be the player's settings, worth a look by hand. A second
        // unreadable file gets a name of its own instead of taking the first copy's place.
        Log::Error("Player preferences unreadable (" + error + "); starting empty, the file is kept aside");
        if (text) DataFolder::KeepCopy(std::string(PlayerPrefs::kFileName) + ".unreadable", *text);
        return;
    }
    // A missing or misshapen section gives null and is skipped, so the other sections still load.
    auto section = [&](const char* name) -> const nlohmann::json* {
        auto it = doc.find(name);
        return it != doc.end() && it->is_object() ? &*it : nullptr;
    };
    // A number outside the 32-bit range, such as 3000000000, is dropped rather than narrowed to a
    // different value.
    if (auto* ints = section("int"))
        for (auto& [key, v] : ints->items())
            if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                v.get<std::int64_t>() <= INT32_MAX)
                store.values[key] = static_cast<std::int32_t>(v.get<std::int64_t>());
    // Whole numbers are accepted too, so 2 in this section loads as 2.0. A key found in several
    // sections keeps the value from the last one read.
    if (auto* floats = section("float"))
        for (auto& [key, v] : floats->items())
            if (v.is_number()) store.values[key] = v.get<float>();
    if (auto* strings = section("string"))
        for (auto& [key, v] : strings->items())
            if (v.is_string()) store.values[key] = v.get<std::string>();
}

// The lock is handed back through the parameter because the returned reference may be used only
// while the caller holds it.
Store& Loaded(std::unique_lock<std::mutex>& lock) {
    Store& store = TheStore();
    lock = std::unique_lock(store.mutex);
    if (!store.loadedFrom || *store.loadedFrom != DataFolder::Root()) LoadLocked(store);
    return store;
}

// A value of another type counts as missing: after SetInt("volume", 3), GetFloat("volume", 1.0f)
// gives 1.0. The result is a copy, since the lock ends with this call.
template <class T> std::optional<T> Get(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    Store& store = Loaded(lock);
    auto it = store.values.find(key);
    if (it == store.values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

// Locks directly instead of through Loaded, so the check made each frame never causes a file read.
bool Dirty() {
    std::lock_guard lock(TheStore().mutex);
    return TheStore().dirty;
}

// The game never asks for a save: like the platform's own store, changes reach the disk by themselves,
// at the end of the frame in which they were made but at most once a second, at once when the
// application pauses or quits, and when the engine ends.
// Per-engine service: created on the first change while an engine runs, destroyed with the engine.
class AutoSave : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::Io;

    AutoSave() {
        Engine& engine = Engine::Current();
        hook_ = engine.AddHook(FramePhase::EndFrame, [this] { Tick(); });
        pause_ = engine.pauseNotice().Subscribe([](bool paused) {
            if (paused) PlayerPrefs::Save();
        });
        quit_ = engine.quitNotice().Subscribe([] { PlayerPrefs::Save(); });
    }
    // The hook and the subscriptions go first, since the hook captures `this`. The last save then
    // writes what changed since the previous one.
    ~AutoSave() override {
        Engine& engine = Engine::Current();
        engine.RemoveHook(hook_);
        engine.pauseNotice().Unsubscribe(pause_);
        engine.quitNotice().Unsubscribe(quit_);
        PlayerPrefs::Save();
    }

private:
    static constexpr double kMinInterval = 1.0;

    void Tick() {
        if (!Dirty()) return;
        double now = Engine::Current().unscaledTime();
        // With a save at 10.0, a change at 10.4 waits for the first frame end at 11.0 or later.
        // `saved_` exempts the first save, so a change at 0.3 is not held back by the initial zero
        // in `lastSave_`.
        if (saved_ && now - lastSave_ < kMinInterval) return;
        PlayerPrefs::Save();
        // Noted even when the save failed; the store stays dirty, so the next try comes after the
        // same interval.
        saved_ = true;
        lastSave_ = now;
    }

    Engine::HookId hook_ = 0;
    Event<bool>::Token pause_ = 0;
    Event<>::Token quit_ = 0;
    bool saved_ = false;
    double lastSave_ = 0;
};

// Without a running engine nothing saves automatically, and changes stay in memory until Save is
// called.
void EnsureAutoSave() {
    if (Engine::HasCurrent()) Engine::Current().Service<AutoSave>();
}

void Set(std::string_view key, Value value) {
    // Done before the mutex is taken, so creating the service does not run under it.
    EnsureAutoSave();
    std::unique_lock<std::mutex> lock;
    Store& store = Loaded(lock);
    auto it = store.values.find(key);
    // Storing an equal value causes no disk write. The type is part of the comparison, so integer
    // 1 and float 1.0 differ and the new type replaces the old.
    if (it != store.values.end() && it->second == value) return;
    store.values.insert_or_assign(std::string(key), std::move(value));
    store.dirty = true;
}

} // namespace

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t fallback) {
    return Get<std::int32_t>(key).value_or(fallback);
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    return Get<float>(key).value_or(fallback);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    auto v = Get<std::string>(key);
    return v ? *v : std::string(fallback);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// True for a value of any type, even where a getter of another type would return its fallback.
bool PlayerPrefs::HasKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    Store& store = Loaded(lock);
    return store.values.find(key) != store.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    EnsureAutoSave();
    std::unique_lock<std::mutex> lock;
    Store& store = Loaded(lock);
    auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    store.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    EnsureAutoSave();
    std::unique_lock<std::mutex> lock;
    Store& store = Loaded(lock);
    if (store.values.empty()) return;
    store.values.clear();
    store.dirty = true;
}

// The mutex is held through the disk write, so no change can slip in between building the text and
// clearing `dirty`; other callers wait meanwhile.
bool PlayerPrefs::Save() {
    std::unique_lock<std::mutex> lock;
    Store& store = Loaded(lock);
    if (!store.dirty) return true;
    // All three sections are written even when empty, and the ordered type keeps them in this
    // sequence.
    nlohmann::ordered_json doc{{"int", nlohmann::ordered_json::object()},
                               {"float", nlohmann::ordered_json::object()},
                               {"string", nlohmann::ordered_json::object()}};
    for (const auto& [key, value] : store.values) {
        if (auto* i = std::get_if<std::int32_t>(&value)) doc["int"][key] = *i;
        if (auto* f = std::get_if<float>(&value)) doc["float"][key] = *f;
        if (auto* s = std::get_if<std::string>(&value)) doc["string"][key] = *s;
    }
    // Texts that are not UTF-8 are stored with replacement characters rather than failing the save.
    std::string text = doc.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string error;
    if (!DataFolder::Write(kFileName, text, &error)) {
        // Only the first failure in a row is logged: three failures and a success give one error,
        // then a warning that counts 3. The store stays dirty, so a later Save tries again.
        if (store.failedSaves++ == 0)
            Log::Error("Saving player preferences failed: " + error +
                       "; it is tried again, quietly until it works");
        return false;
    }
    if (store.failedSaves > 0)
        Log::Warning("Saving player preferences works again after " + std::to_string(store.failedSaves) +
                     " failed attempts");
    store.failedSaves = 0;
    store.dirty = false;
    return true;
}

void PlayerPrefs::Reload() {
    // Locks directly, because Loaded might read the file itself and it would then be read twice.
    std::lock_guard lock(TheStore().mutex);
    LoadLocked(TheStore());
}

} // namespace engine
