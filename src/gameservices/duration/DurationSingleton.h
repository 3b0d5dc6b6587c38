// The one lazily made instance of each of the client's duration timers.
#pragma once

#include <memory>

namespace Vorn {

// Made on first use and kept for the run; ResetInstance forgets it, as a new run would (tests use it to
// restart the client in one process).
template <class T> class DurationSingleton {
public:
    static T& GetInstance() {
        if (!Slot()) Slot() = std::make_unique<T>();
        return *Slot();
    }
    static void ResetInstance() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

} // namespace Vorn
