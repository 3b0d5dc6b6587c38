// A keyed duration timer: whole seconds per key on a one-second counter, kept in a preference across runs.
#pragma once

#include "gameservices/duration/VornDurationMode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Core {

// Seconds are counted by comparing values of the counter (the client's one-second counter, which does
// not move while the application is paused), never by running anything per frame. Sums are single
// precision, so whole seconds stay exact up to 16,777,216 s.
template <class TKey> class VornDuration {
public:
    using CounterSource = std::function<std::int32_t()>;

    // `keyData` is the preference key of the saved form; `counter` reads the counter now.
    VornDuration(std::string keyData, VornDurationMode mode, bool hasSave, CounterSource counter);
    virtual ~VornDuration() = default;

    // Called on every timer when the client starts.
    virtual void OnLoadGame();
    // Saved timers only: replaces the seconds by the stored ones and restarts every stored key now.
    // Unreadable text is logged (always) and leaves the timer as it was.
    virtual void LoadDataFromCache();
    // Every listed key starts a new counting stretch now.
    virtual void InitStartTime();
    virtual bool Exist(const TKey& key) const;
    virtual void ClearAll();
    // (Re)starts the key at 0; in single-key mode every other key is forgotten first.
    virtual void Start(const TKey& key);
    // The key's seconds, then the key is forgotten.
    virtual std::int32_t End(const TKey& key);
    // Saved seconds plus the running stretch, rounded half to even; 0 for a key that is not timed.
    // Never throws.
    virtual std::int32_t GetDuration(const TKey& key);
    // Ends the last key started in single-key mode; 0 when there is none or it was already ended.
    virtual std::int32_t GetLastDuration();
    virtual void RemoveKey(const TKey& key);
    // Saved timers only: writes the seconds under `keyData`. A failure is ignored (the seconds stay in
    // memory).
    virtual void SaveData();
    // The key's seconds become `value` and its stretch starts now; the key list is not touched.
    virtual void Set(const TKey& key, std::int32_t value);
    // Folds each listed key's running seconds into its saved seconds, stops every stretch, saves.
    virtual void SaveAllData();
    // Pausing saves everything; resuming starts every key's stretch again, so background time is not counted.
    virtual void HandlePause(bool pause);
    virtual void HandleQuit();

    const std::optional<TKey>& GetLastKey() const { return lastKey; }
    void InitStartTime(const TKey& key);

    const std::vector<TKey>& Keys() const { return keys; }
    const std::string& KeyData() const { return keyData; }
    VornDurationMode Mode() const { return mode; }
    bool HasSave() const { return hasSave; }

protected:
    std::int32_t CounterNow() const { return counter_(); }

    std::map<TKey, float> duration;
    std::vector<TKey> keys;
    std::map<TKey, float> dictStartTime;
    VornDurationMode mode;
    std::string keyData;
    std::optional<TKey> lastKey;
    bool hasSave;

private:
    CounterSource counter_;
};

extern template class VornDuration<std::string>;

} // namespace Vorn::Core
