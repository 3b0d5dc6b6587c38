// Lets a canvas take touches: ray casts against the graphics it draws.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace engine {

class PointerEventData;

class GraphicRaycaster final : public Component {
public:
    // Appends this canvas's raycast targets under the pointer, front first.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    void OnEnable() override;
};

} // namespace engine
