// A reward row.
#include "progression/rewards/PopupGiftElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

namespace game {

void PopupGiftElement::Init(const std::string& id, int quantity) {
    id_ = id;
    const std::uint64_t request = ++request_;
    if (engine::Text* quantityLabel = textQuantity.Get())
        quantityLabel->text = "x" + std::to_string(quantity);
    if (icon.Get() != nullptr)
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            engine::WeakRef<PopupGiftElement> self(this);
            sprites->GetIconSprite(
                id,
                [self, request](engine::SpritePtr sprite) {
                    PopupGiftElement* row = self.Get();
                    if (row == nullptr || row->request_ != request || !sprite) return;
                    if (engine::Image* image = row->icon.Get()) image->sprite = std::move(sprite);
                },
                this);
        }
    if (textName.Get() != nullptr) {
        engine::WeakRef<PopupGiftElement> self(this);
        GameUtils::GetTranslateTextAsync("name_" + id)
            ->OnCompleted([self, request, id](const std::optional<std::string>& text) {
                PopupGiftElement* row = self.Get();
                if (row == nullptr || row->request_ != request) return;
                if (engine::Text* label = row->textName.Get()) label->text = text.value_or("name_" + id);
            });
    }
}

} // namespace game
