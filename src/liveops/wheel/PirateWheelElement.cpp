// A wheel sector's view.
#include "liveops/wheel/PirateWheelElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

namespace game {

// Writes the amount at once and lets the icon follow from a callback. Each call takes a new
// request number, and the callback drops a picture whose number is no longer current: after calls
// 1 and 2, a late picture for 1 finds request_ at 2. The weak reference covers an element
// destroyed meanwhile.
void PirateWheelElement::Init(const std::string& id, int quantity) {
    const std::uint64_t request = ++request_;
    if (engine::Text* label = textReward.Get()) label->text = "x" + std::to_string(quantity);
    if (icon.Get() == nullptr) return;
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    engine::WeakRef<PirateWheelElement> self(this);
    sprites->GetIconSprite(
        id,
        [self, request](engine::SpritePtr sprite) {
            PirateWheelElement* element = self.Get();
            if (element == nullptr || element->request_ != request || !sprite) return;
            if (engine::Image* image = element->icon.Get()) image->sprite = std::move(sprite);
        },
        this);
}

} // namespace game
