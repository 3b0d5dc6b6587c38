// A card of the wishing-tree board.
#include "liveops/wishing/Card.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "liveops/wishing/WishingTreePanel.h"
#include "ui/framework/ItemProp.h"

namespace game {

// Moves a card through a deal, a turn and its outcome. InitData covers it and requests the
// picture, OnClick lifts the cover and reports to the board, and the board answers later with
// Match or Hide. The cover's active flag is the sole record of which side is up, so a card without
// a cover counts as face up and takes no taps.
void Card::InitData(const std::string& itemId) {
    gameObject()->SetActive(true);
    id = itemId;
    if (engine::GameObject* cover = outer.Get()) cover->SetActive(true);
    const std::uint64_t request = ++request_;
    if (icon.Get() == nullptr) return;
    if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
        engine::WeakRef<Card> self(this);
        sprites->GetIconSprite(
            itemId,
            [self, request](engine::SpritePtr sprite) {
                Card* card = self.Get();
                // A later deal of the same card wins over a late picture of an earlier one.
                if (card == nullptr || card->request_ != request || !sprite) return;
                if (engine::Image* image = card->icon.Get()) image->sprite = std::move(sprite);
            },
            this);
    }
}

bool Card::IsFaceDown() const {
    const engine::GameObject* cover = outer.Get();
    return cover != nullptr && cover->activeSelf();
}

void Card::OnClick() {
    WishingTreePanel* board = panel.Get();
    if (board == nullptr) board = WishingTreePanel::ExistingInstance();
    if (board == nullptr || !IsFaceDown() || board->isWaitingForFlip) return;
    // Needs no null check: IsFaceDown above is true only with a live cover.
    outer.Get()->SetActive(false);
    board->CardRevealed(this);
}

void Card::Match(engine::GameObject* target) {
    // The marker's starting point is read while the card is still active; the card is hidden last.
    const engine::Vector3 at = ItemProp::OverlayPointOf(gameObject());
    ItemProp::Spawn(MARKER_ID, 1, engine::Vector2{at.x, at.y}, target, true, MARKER_SECONDS);
    gameObject()->SetActive(false);
}

void Card::Hide() {
    if (engine::GameObject* cover = outer.Get()) cover->SetActive(true);
}

} // namespace game
