// Layout elements: a change of any field lays out again the groups the object takes part in.
#include "engine/ui/layout/LayoutElement.h"

#include "engine/ui/canvas/CanvasUpdateService.h"

namespace engine {

void LayoutElement::OnWatchedChanged() {
    CanvasUpdateService::MarkLayoutOf(gameObject());
}

} // namespace engine
