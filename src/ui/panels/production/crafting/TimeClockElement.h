// One kind of time clock in the crafting panel's clock list: its name, the minutes it takes off, the count
// held and its use button.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"

#include <string>

namespace game {

class TimeClockElement : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textInfo;
    engine::WeakRef<engine::Text> textAmount;
    engine::WeakRef<engine::Button> btnUse;
    std::string id;

    void Init();
    void UpdateAmount();
    // Points at Franklin, who trades the clocks.
    void ClickFind();
};

// The clock list itself: a plain panel.
class TimeClockUI : public engine::Component {};

} // namespace game
