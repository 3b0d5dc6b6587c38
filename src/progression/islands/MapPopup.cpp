// The island list's opening, closing and pointing.
#include "progression/islands/MapPopup.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/base/Log.h"
#include "engine/ui/canvas/RectTransform.h"

namespace game {

namespace {
void Play(const engine::AudioClipPtr& clip) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip, false, 0);
}
} // namespace

void MapPopup::Show() {
    OpenWith(popup.Get());
    Play(appearClip);
}

void MapPopup::OnClickClose() {
    Play(disappearClip);
    CloseWith(popup.Get(), {}, CLOSE_SECONDS);
}

void MapPopup::PointToIsland(int32_t index) {
    // An open list is not opened again, which would repeat its sound and scale-up.
    if (!gameObject()->activeSelf()) Show();
    for (const auto& entry : elements) {
        MapElement* card = entry.Get();
        // Destroyed cards are passed over, and the first card with the number ends the search.
        if (card == nullptr || card->mapId != index) continue;
        card->ShowArrow();
        ScrollToTargetObject(&engine::RectTransform::Of(card->gameObject()));
        return;
    }
    engine::Log::Error("MapPopup: no card for island " + std::to_string(index));
}

void MapPopup::ScrollToTargetObject(engine::RectTransform* target) {
    engine::ScrollRect* list = scrollView.Get();
    engine::RectTransform* content = list != nullptr ? list->content.Get() : nullptr;
    if (content == nullptr || target == nullptr) return;
    // A card at x = 600 moves the content to x = -600, which brings the card to the list's start.
    // The y is kept, since the list only runs sideways.
    content->SetAnchoredPosition({-target->anchoredPosition().x, content->anchoredPosition().y});
}

} // namespace game
