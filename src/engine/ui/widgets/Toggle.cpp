// Toggles and toggle groups: exclusive switching, and the check graphic's fade.
#include "engine/ui/widgets/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/ToggleGroup.h"

#include <algorithm>

namespace engine {

// Switches toggles on and off and keeps the toggles of a group exclusive. A toggle joins its
// group's list while enabled, with registered_ recording whether it is in it, and the group holds
// only weak references. Toggle::Set writes the flag, asks the group whether a switch-off may stand
// and has it turn the others off; the group writes their flags directly, so the two do not call
// each other in a loop.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get(); old && registered_) old->UnregisterToggle(this);
    registered_ = false;
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        registered_ = true;
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get(); g && !registered_) {
        g->RegisterToggle(this);
        registered_ = true;
        // A toggle that is already on when it joins wins over those registered before it.
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    // A disabled toggle no longer counts in AnyTogglesOn, so it cannot be the one that keeps the
    // group satisfied.
    if (ToggleGroup* g = group_.Get(); g && registered_) g->UnregisterToggle(this);
    registered_ = false;
    Selectable::OnDisable();
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The flag is already changed, so this toggle counts with its new value. Switching off the
        // only one on finds none left and, without allowSwitchOff, puts it back on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            // The others raise their off events here, before this toggle raises its own on event
            // below.
            g->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    // Refused switch-offs change nothing, so they raise nothing.
    if (notify && isOn_ == value) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Returns a copy without destroyed toggles, so a callback that registers or unregisters one does
// not disturb the caller's loop over it.
std::vector<Toggle*> ToggleGroup::Live() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_) {
        if (Toggle* p = t.Get()) out.push_back(p);
    }
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (const auto& t : toggles_) {
        if (t.Get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Entries of destroyed toggles are swept out on the same pass.
    std::erase_if(toggles_,
                  [toggle](const WeakRef<Toggle>& t) { return t.Get() == nullptr || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto live = Live();
    return std::any_of(live.begin(), live.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    auto live = Live();
    std::erase_if(live, [](Toggle* t) { return !t->isOn(); });
    return live;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Live()) {
        if (t == toggle || !t->isOn_) continue;
        // Direct: going through Set would re-enter this group.
        t->isOn_ = false;
        t->PlayEffect(t->toggleTransition == Toggle::ToggleTransition::None);
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool saved = allowSwitchOff;
    // Otherwise Set would turn the last toggle straight back on.
    allowSwitchOff = true;
    for (Toggle* t : Live())
        t->Set(false, sendCallback);
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    const auto live = Live();
    if (allowSwitchOff || live.empty()) return;
    const auto on = ActiveToggles();
    if (on.empty()) {
        live.front()->isOn_ = true;
        live.front()->PlayEffect(true);
        // Raised because this toggle was off until now.
        live.front()->onValueChanged.Invoke(true);
    } else if (on.size() > 1) {
        // The first in registration order stays on.
        NotifyToggleOn(on.front());
    }
}

} // namespace engine
