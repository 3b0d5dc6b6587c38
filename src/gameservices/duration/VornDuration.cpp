// A keyed duration timer: whole seconds per key on a one-second counter, kept in a preference across runs.
#include "gameservices/duration/VornDuration.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vorn::Core {

// Each key's time is held in two parts: a sum of finished stretches in duration, and in
// dictStartTime the counter value at which the running stretch began. Start, Set and InitStartTime
// open a stretch, GetDuration adds it to the sum without closing it, and SaveAllData folds it in
// and closes it. The keys list decides what gets folded and restarted. Without a counter source
// the counter reads a constant 0, so no time accrues. Nothing here locks, so calls must not
// overlap across threads.
template <class TKey>
VornDuration<TKey>::VornDuration(std::string keyData, VornDurationMode mode, bool hasSave,
                                 CounterSource counter)
    : mode(mode)
    , keyData(std::move(keyData))
    , hasSave(hasSave)
    , counter_(counter ? std::move(counter) : CounterSource([] { return 0; })) {}

template <class TKey> void VornDuration<TKey>::OnLoadGame() {
    LoadDataFromCache();
}

template <class TKey> void VornDuration<TKey>::LoadDataFromCache() {
    if (!hasSave) return;
    const std::string text = engine::PlayerPrefs::GetString(keyData);
    if (text.empty()) return;
    // Parsing fills locals first, because a bad entry halfway through must not leave the members
    // partly replaced.
    std::map<TKey, float> loaded;
    std::vector<TKey> loadedKeys;
    try {
        const auto json = nlohmann::ordered_json::parse(text);
        if (!json.is_object()) throw std::runtime_error("the stored text is not an object of seconds");
        for (const auto& [name, value] : json.items()) {
            if (!value.is_number())
                throw std::runtime_error("the seconds of \"" + name + "\" are not a number");
            const double seconds = value.template get<double>();
            // The narrowed value is tested because a number such as 1e39 is finite as a double but
            // too large for a float.
            if (!std::isfinite(static_cast<float>(seconds)))
                throw std::runtime_error("the seconds of \"" + name + "\" are out of range");
            loaded[name] = static_cast<float>(seconds);
            loadedKeys.push_back(name);
        }
    } catch (const std::exception& error) {
        // The bad text stays stored until the next save replaces it; this run starts without it.
        engine::Log::Error(std::string("VornDuration From Cache: ") + error.what());
        return;
    }
    duration = std::move(loaded);
    keys = std::move(loadedKeys);
    // The stored text holds sums but no start values, so each loaded key needs a fresh stretch to
    // go on counting.
    InitStartTime();
}

// The running stretch is dropped, not folded, so SaveAllData must come first if it matters: with a
// sum of 10, a start of 100 and the counter at 130, the reading falls from 40 to 10.
template <class TKey> void VornDuration<TKey>::InitStartTime() {
    for (const TKey& key : keys)
        InitStartTime(key);
}

template <class TKey> void VornDuration<TKey>::InitStartTime(const TKey& key) {
    dictStartTime[key] = static_cast<float>(CounterNow());
}

template <class TKey> bool VornDuration<TKey>::Exist(const TKey& key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <class TKey> void VornDuration<TKey>::ClearAll() {
    duration.clear();
    keys.clear();
    dictStartTime.clear();
}

template <class TKey> void VornDuration<TKey>::Start(const TKey& key) {
    if (mode == VornDurationMode::SingleKey) {
        // ClearAll leaves lastKey alone, which is how GetLastDuration still knows the key later.
        lastKey = key;
        ClearAll();
    }
    duration[key] = 0;
    // Restarting a listed key must not add it twice, as keys holds each key once.
    if (!Exist(key)) keys.push_back(key);
    dictStartTime[key] = static_cast<float>(CounterNow());
}

template <class TKey> std::int32_t VornDuration<TKey>::End(const TKey& key) {
    const std::int32_t seconds = GetDuration(key);
    RemoveKey(key);
    return seconds;
}

template <class TKey> std::int32_t VornDuration<TKey>::GetDuration(const TKey& key) {
    try {
        const auto saved = duration.find(key);
        if (saved == duration.end()) return 0;
        float running = 0;
        // After SaveAllData there is no start entry, so the sum alone is returned. Otherwise a sum
        // of 12, a start of 30 and a counter of 47 give 12 + 17 = 29.
        if (const auto start = dictStartTime.find(key); start != dictStartTime.end())
            running = static_cast<float>(CounterNow()) - start->second;
        const float total = saved->second + running;
        return engine::DotNetFormat::RoundToInt(total);
    } catch (const std::exception& error) {
        engine::Log::Exception("VornDuration.GetDuration", error);
        return 0;
    }
}

template <class TKey> std::int32_t VornDuration<TKey>::GetLastDuration() {
    if (!lastKey) return 0;
    return End(*lastKey);
}

template <class TKey> void VornDuration<TKey>::RemoveKey(const TKey& key) {
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    duration.erase(key);
    dictStartTime.erase(key);
}

template <class TKey> void VornDuration<TKey>::SaveData() {
    if (!hasSave) return;
    try {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        // This walks duration rather than keys, so a key known only through Set is stored too, and
        // becomes listed once loaded.
        for (const auto& [key, seconds] : duration) {
            // Whole seconds as integers; anything else (a value set by hand) keeps its fraction.
            if (std::nearbyint(seconds) == seconds && std::fabs(seconds) < 9.0e15f)
                json[key] = static_cast<std::int64_t>(seconds);
            else
                json[key] = seconds;
        }
        engine::PlayerPrefs::SetString(keyData, json.dump());
    } catch (...) {
        // A failed save keeps the seconds in memory for the next one.
    }
}

// A key that was never started gets a running stretch here, but SaveAllData will not fold it
// because it is not listed.
template <class TKey> void VornDuration<TKey>::Set(const TKey& key, std::int32_t value) {
    duration[key] = static_cast<float>(value);
    dictStartTime[key] = static_cast<float>(CounterNow());
}

template <class TKey> void VornDuration<TKey>::SaveAllData() {
    // Iterating over a copy keeps the loop valid even if an overridden Set or GetDuration changes
    // the key list.
    for (const TKey& key : std::vector<TKey>(keys))
        Set(key, GetDuration(key));
    // Set has just opened new stretches; clearing them stops the count until InitStartTime, so a
    // quit after a pause adds nothing twice.
    dictStartTime.clear();
    SaveData();
}

template <class TKey> void VornDuration<TKey>::HandlePause(bool pause) {
    if (pause)
        SaveAllData();
    else
        InitStartTime();
}

template <class TKey> void VornDuration<TKey>::HandleQuit() {
    SaveAllData();
}

// The method bodies are visible only in this source file, so a further key type needs its own
// instantiation here to link.
template class VornDuration<std::string>;

} // namespace Vorn::Core
