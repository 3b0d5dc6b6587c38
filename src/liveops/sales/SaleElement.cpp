// A sale panel's item cell.
#include "liveops/sales/SaleElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "engine/scene/GameObject.h"

namespace game {

void SaleElement::Show(const std::string& id, int amount) {
    gameObject()->SetActive(true);
    id_ = id;
    // Each call takes a new number, so the callback can tell whether its request is still the
    // latest. It advances even when the icon can't be loaded, which also turns away sprites
    // requested earlier.
    const std::uint64_t request = ++request_;
    if (engine::Text* text = textAmount.Get()) text->text = std::to_string(amount);
    if (icon.Get() == nullptr) return;
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    // The sprite may arrive after the cell is destroyed, so the callback holds a weak reference
    // and checks it first.
    const engine::WeakRef<SaleElement> self(this);
    sprites->GetIconSprite(
        id,
        [self, request](engine::SpritePtr sprite) {
            SaleElement* cell = self.Get();
            // A later Show owns the cell: an older icon arriving late is dropped.
            if (cell == nullptr || cell->request_ != request || !sprite) return;
            if (engine::Image* image = cell->icon.Get()) image->sprite = std::move(sprite);
        },
        this);
}

void SaleElement::Hide() {
    gameObject()->SetActive(false);
}

} // namespace game
