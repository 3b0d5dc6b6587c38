// The box preview.
#include "progression/rewards/PopupGiftInfo.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game {

void PopupGiftInfo::Init(const std::vector<CountObject>& rewards) {
    const std::size_t slots = std::min(imageGift.size(), textGiftQuantity.size());
    std::size_t shown = rewards.size();
    if (shown > slots) {
        engine::Log::Error("box preview: " + std::to_string(rewards.size()) + " items for " +
                           std::to_string(slots) + " slots; the preview shows the first " +
                           std::to_string(slots));
        shown = slots;
    }
    const std::uint64_t request = ++request_;
    auto loaded = std::make_shared<std::size_t>(0);
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    engine::WeakRef<PopupGiftInfo> self(this);
    for (std::size_t j = 0; j < shown; ++j) {
        if (engine::Image* image = imageGift[j].Get()) image->gameObject()->SetActive(true);
        if (engine::Text* text = textGiftQuantity[j].Get()) {
            text->gameObject()->SetActive(true);
            text->text = std::to_string(rewards[j].count);
        }
        if (sprites == nullptr) continue;
        sprites->GetIconSprite(
            rewards[j].id,
            [self, request, loaded, shown, j](engine::SpritePtr sprite) {
                PopupGiftInfo* preview = self.Get();
                if (preview == nullptr || preview->request_ != request) return;
                ++*loaded;
                if (engine::Image* image = preview->imageGift[j].Get(); image != nullptr && sprite)
                    image->sprite = std::move(sprite);
                preview->gameObject()->SetActive(*loaded == shown);
            },
            this);
    }
    for (std::size_t j = shown; j < imageGift.size(); ++j)
        if (engine::Image* image = imageGift[j].Get()) image->gameObject()->SetActive(false);
    for (std::size_t j = shown; j < textGiftQuantity.size(); ++j)
        if (engine::Text* text = textGiftQuantity[j].Get()) text->gameObject()->SetActive(false);
}

void PopupGiftInfo::Update() {
    if (engine::Input::GetMouseButtonDown(0)) gameObject()->SetActive(false);
}

} // namespace game
