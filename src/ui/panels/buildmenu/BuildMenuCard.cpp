// The build menu's card pop-in and the picture loads it waits for.
#include "ui/panels/buildmenu/BuildMenuCard.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/panels/buildmenu/BuildingUI.h"

#include <utility>

namespace game {

// Loads the pictures of a card and holds back its pop-in until each request is answered.
// LoadPicture keeps one entry per image in pictures_, DelayAppear shrinks the card and raises
// waiting_, and Update checks on later frames until PicturesReady lets the tween start. Pictures
// should be requested before DelayAppear, which otherwise finds nothing to wait for and pops the
// card in at once.
void BuildMenuCard::LoadPicture(engine::Image* image, const std::string& id, bool hiddenUntilLoaded) {
    if (image == nullptr) return;
    // PicturesReady takes any sprite as loaded, so a leftover one would let the card appear with
    // the old picture.
    image->sprite = engine::SpritePtr();
    if (hiddenUntilLoaded) image->SetEnabled(false);
    std::size_t slot = 0;
    while (slot < pictures_.size() && pictures_[slot].image.Get() != image)
        ++slot;
    if (slot == pictures_.size()) pictures_.push_back({engine::WeakRef<engine::Image>(image), false, 0});
    Picture& picture = pictures_[slot];
    picture.answered = false;
    // A card reused for another id takes only the answer to its latest request.
    const int generation = ++picture.generation;
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) {
        // With no loader no answer will come, and an open request would keep the card at scale 0.
        picture.answered = true;
        return;
    }
    engine::WeakRef<BuildMenuCard> self(this);
    // The callback carries the slot's index, not a reference, because a later push_back can move
    // the entries. Entries are not erased, so the index stays valid.
    sprites->GetIconSprite(
        id,
        [self, slot, generation](engine::SpritePtr sprite) {
            BuildMenuCard* card = self.Get();
            if (card == nullptr || slot >= card->pictures_.size()) return;
            Picture& answered = card->pictures_[slot];
            // If requests 1 and 2 overlap, the answer to 1 stops here and the card goes on waiting
            // for 2.
            if (answered.generation != generation) return;
            // Set even when the sprite is empty, so a failed load still releases the pop-in. An
            // image hidden until loaded then stays off.
            answered.answered = true;
            if (engine::Image* target = answered.image.Get(); target != nullptr && sprite) {
                target->sprite = std::move(sprite);
                target->SetEnabled(true);
            }
        },
        this);
}

bool BuildMenuCard::PicturesReady() const {
    for (const Picture& picture : pictures_) {
        const engine::Image* image = picture.image.Get();
        // An image that is gone counts as ready, and so does a card with no pictures.
        if (image != nullptr && !image->sprite && !picture.answered) return false;
    }
    return true;
}

void BuildMenuCard::DelayAppear() {
    // A pop-in still running would go on changing the scale that is reset next.
    appear_.Kill();
    transform().SetLocalScale(0);
    waiting_ = true;
    // Checked right away, so a card whose pictures are already there does not lose a frame.
    Update();
}

void BuildMenuCard::Update() {
    if (!waiting_ || !PicturesReady()) return;
    waiting_ = false;
    appear_ = engine::Tweens::Scale(transform(), 1, APPEAR_SECONDS).SetEase(engine::Ease::OutBack);
}

void BuildMenuCard::OnDisable() {
    // A page hidden before its cards popped in shows them whole the next time it is refreshed.
    appear_.Kill();
    // Stops a late picture from starting the pop-in after the card is shown again without a
    // refresh.
    waiting_ = false;
}

void BuildMenuCard::SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void BuildMenuCard::SetText(const engine::WeakRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.Get()) label->text = value;
}

void BuildMenuCard::CloseMenu() {
    if (BuildingUI* menu = BuildingUI::ExistingInstance()) menu->Close();
}

} // namespace game
