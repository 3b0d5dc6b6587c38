// Ray casts of one canvas against its graphics, front first.
#include "engine/ui/canvas/GraphicRaycaster.h"

#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine {

void GraphicRaycaster::OnEnable() {
    EventSystem::Current();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    CanvasUpdateService::Current().Raycast(eventData.position, this, results);
}

} // namespace engine
