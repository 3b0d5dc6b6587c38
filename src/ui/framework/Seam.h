// How a unit below the interface reaches the HUD or a panel without naming its class: it asks Seam<I> for
// the live object behind a small interface I, which the interface class that offers I fills in.
#pragma once

namespace game {

// The seam holds lookups, not the object: the filler hands over functions that find its own live
// instance (through the weak instance of SceneService or BasePopup), so an object destroyed in the meantime
// reads as none and is never called. A popup class fills its seams when the popup holder assigns its
// template (see BasePopup), before any map object can ask; the HUD fills its own when it wakes and clears
// them when it goes.
template <class I> class Seam {
public:
    using Lookup = I* (*)();

    // The live object, made on first use where the filler makes its instance lazily (a popup); none while
    // the seam is empty.
    static I* Instance() { return instance_ ? instance_() : nullptr; }
    // The live object without making one.
    static I* ExistingInstance() { return existing_ ? existing_() : nullptr; }
    static bool IsFilled() { return instance_ != nullptr; }

    static void Fill(Lookup instance, Lookup existing) {
        instance_ = instance;
        existing_ = existing;
    }
    // For a filler whose instance is never made on demand (a scene service).
    static void Fill(Lookup live) { Fill(live, live); }
    // Empties the seam unless another filler has taken it over since.
    static void Clear(Lookup instance) {
        if (instance_ != instance) return;
        instance_ = nullptr;
        existing_ = nullptr;
    }

private:
    static inline Lookup instance_ = nullptr;
    static inline Lookup existing_ = nullptr;
};

} // namespace game
