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
    const auto drawn = CanvasUpdateService::Current().GraphicsInDrawOrder();
    for (std::size_t i = drawn.size(); i-- > 0;) {
        const DrawnGraphic& d = drawn[i];
        if (d.raycaster != this || !d.graphic->Raycast(eventData.position)) continue;
        RaycastResult r;
        r.gameObject = d.graphic->gameObject();
        r.module = const_cast<GraphicRaycaster*>(this);
        r.sortingOrder = d.sortingOrder;
        r.depth = static_cast<int>(i);
        r.index = static_cast<int>(results.size());
        r.screenPosition = eventData.position;
        r.worldPosition = {eventData.position.x, eventData.position.y, d.graphic->transform().position().z};
        results.push_back(r);
    }
}

} // namespace engine
