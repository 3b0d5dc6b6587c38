// Makes its toggles exclusive: switching one on switches the others off.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Switches the other toggles off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    // Without switch-off: exactly one toggle on (the first one on, else the first one).
    void EnsureValidState();

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    std::vector<Toggle*> Live() const;
    std::vector<WeakRef<Toggle>> toggles_;
};

} // namespace engine
