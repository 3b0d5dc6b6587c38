// Base of every design table: loads its sheets once, may take an island's remote override block.
#pragma once

#include "data/records/sheets/MapRemoteConfig.h"

#include <functional>
#include <type_traits>
#include <utility>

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

    // What `read` (a function of the table, or one of its members) gives from the loaded table; `fallback`
    // before its LoadConfig. A read of something the table keeps hands it out by reference (a lambda says
    // `-> decltype(auto)`) and falls back to a kept object; a read of a value falls back to a value.
    template <class Read, class Fallback>
    static auto IfLoaded(Read&& read, Fallback&& fallback) -> std::invoke_result_t<Read, const Self&> {
        using Result = std::invoke_result_t<Read, const Self&>;
        static_assert(std::is_reference_v<Result> == std::is_lvalue_reference_v<Fallback>,
                      "a reference into the table falls back to a kept object, a value to a value");
        if (const Self* self = Instance()) return std::invoke(std::forward<Read>(read), *self);
        return std::forward<Fallback>(fallback);
    }

private:
    static inline ConfigWrapperInstance* instance_ = nullptr;
};

} // namespace game
