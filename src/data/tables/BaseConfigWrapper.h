// Base of every design table: loads its sheets once, may take an island's remote override block.
#pragma once

#include "data/records/MapRemoteConfig.h"

namespace game {

class BaseConfigWrapper {
public:
    virtual ~BaseConfigWrapper() = default;
    // Stores the table as its class's instance, then fetches its sheets and builds its look-ups.
    virtual void LoadConfig() = 0;
    // Replaces rows by key from one island's block; tables without overrides ignore it.
    virtual void UpdateRemoteConfigMap(const MapRemoteConfig&) {}
};

// The single instance behind a table's static look-ups. A table that is destroyed stops being the
// instance, so look-ups after that find nothing instead of reading freed memory.
template <class Self> class ConfigWrapperInstance : public BaseConfigWrapper {
public:
    ~ConfigWrapperInstance() override {
        if (instance_ == this) instance_ = nullptr;
    }
    // The loaded table; none before its LoadConfig.
    static Self* Instance() { return static_cast<Self*>(instance_); }

protected:
    void StoreInstance() { instance_ = static_cast<Self*>(this); }

private:
    static inline ConfigWrapperInstance* instance_ = nullptr;
};

} // namespace game
