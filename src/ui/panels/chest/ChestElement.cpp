// The chest panel's chance rows and reward bubbles.
#include "ui/panels/chest/ChestElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/panels/chest/BubbleChest.h"

namespace game {

namespace {

// Loads the item's icon into `image`; an answer for an earlier fill of the same row is dropped.
template <class Row>
void LoadIcon(Row* row, engine::WeakRef<engine::Image> Row::*image, const std::string& id,
              std::uint64_t request, std::uint64_t Row::*latest) {
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr || (row->*image).Get() == nullptr) return;
    // The row can be destroyed while the icon loads, so the answer goes through a weak reference
    // instead of the raw pointer.
    engine::WeakRef<Row> self(row);
    sprites->GetIconSprite(
        id,
        [self, image, request, latest](engine::SpritePtr sprite) {
            Row* live = self.Get();
            // If a first fill asks for one icon with request 1 and a second fill for another with
            // request 2, the late answer to request 1 no longer matches the latest number and is
            // dropped. An empty sprite leaves the present picture in place.
            if (live == nullptr || live->*latest != request || !sprite) return;
            if (engine::Image* picture = (live->*image).Get()) picture->sprite = std::move(sprite);
        },
        row);
}

} // namespace

void ChestElement::InitData(const CountObject& data, int randomRate) {
    // One number covers both the icon and the name, so raising it makes the pending answers of an
    // earlier fill stale together.
    const std::uint64_t request = ++request_;
    LoadIcon(this, &ChestElement::iconItem, data.id, request, &ChestElement::request_);
    if (engine::Text* label = rateText.Get()) label->text = std::to_string(randomRate) + "%";
    if (engine::Text* label = quantityText.Get()) label->text = std::to_string(data.count);
    if (nameText.Get() == nullptr) return;
    engine::WeakRef<ChestElement> self(this);
    // Copied because the callback may run after the caller's object behind the reference is gone.
    const std::string id = data.id;
    GameUtils::GetTranslateTextAsync("name_" + id)
        ->OnCompleted([self, request, id](const std::optional<std::string>& text) {
            ChestElement* row = self.Get();
            if (row == nullptr || row->request_ != request) return;
            // Without a translation the key itself is shown, for example "name_r_002".
            if (engine::Text* label = row->nameText.Get()) label->text = text.value_or("name_" + id);
        });
}

void BubbleChest::InitData(const CountObject& data) {
    // Each bubble counts its own fills; LoadIcon reaches the counter through the member pointer,
    // which lets rows and bubbles share it.
    const std::uint64_t request = ++request_;
    LoadIcon(this, &BubbleChest::bubbleIcon, data.id, request, &BubbleChest::request_);
    if (engine::Text* label = quantityText.Get()) label->text = std::to_string(data.count);
}

} // namespace game
