// A ladder step's view.
#include "liveops/relax/AdsRelaxElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"

namespace game {

namespace {

// Fills and repaints one step in three stages. InitData sets the number, amount and icon and
// leaves the button off; Init resets the marks and highlight; SetNext then lights up the step to
// claim. SetNext has to follow Init, which would otherwise switch the highlight and button off
// again. RewardElement is separate and writes just an amount.
void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}

template <class T> void SetShownOf(const engine::WeakRef<T>& part, bool shown) {
    if (T* component = part.Get()) component->gameObject()->SetActive(shown);
}

} // namespace

void AdsRelaxElement::InitData(const CountObject& data) {
    // The first child has sibling index 0, so it shows 1 while its index stays 0.
    const int position = gameObject()->GetSiblingIndex() + 1;
    index = position - 1;
    if (engine::Text* label = checkPointText.Get()) label->text = std::to_string(position);
    if (engine::Text* label = volume.Get()) label->text = "x" + std::to_string(data.count);
    if (engine::Button* button = btn.Get()) button->SetInteractable(false);
    // Raised before the early returns, so an answer still on its way for earlier data is dropped
    // even if no new icon is requested.
    const std::uint64_t request = ++request_;
    if (icon.Get() == nullptr) return;
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    engine::WeakRef<AdsRelaxElement> self(this);
    sprites->GetIconSprite(
        data.id,
        [self, request](engine::SpritePtr sprite) {
            AdsRelaxElement* step = self.Get();
            if (step == nullptr || step->request_ != request || !sprite) return;
            if (engine::Image* image = step->icon.Get()) image->sprite = std::move(sprite);
        },
        this);
}

void AdsRelaxElement::Init(bool hasWatch) {
    SetShownOf(tickIcon, hasWatch);
    SetShownOf(mask, hasWatch);
    SetShown(effect, false);
    if (engine::GameObject* light = highlight.Get()) {
        light->transform().SetLocalScale(1);
        if (auto* particles = light->GetComponentInChildren<engine::ParticleSystem>()) {
            particles->transform().SetLocalScale(HIGHLIGHT_PARTICLE_SCALE);
            // Particles left from an earlier highlight are cleared before the restart; the whole
            // highlight is then hidden until SetNext.
            particles->Clear();
            particles->Play();
        }
        light->SetActive(false);
    }
    if (engine::Button* button = btn.Get()) button->SetInteractable(false);
}

void AdsRelaxElement::SetNext() {
    SetShown(effect, true);
    SetShown(highlight, true);
    if (engine::Button* button = btn.Get()) button->SetInteractable(true);
}

bool AdsRelaxElement::IsTappable() const {
    const engine::Button* button = btn.Get();
    return button != nullptr && button->interactable();
}

void RewardElement::Init(int amount) {
    if (engine::Text* label = text.Get()) label->text = std::to_string(amount);
    gameObject()->SetActive(true);
}

void RewardElement::HidePlusSign() {
    // GetChild counts from 0, so this relies on the order of the children: moving the plus sign
    // would hide another part.
    if (engine::GameObject* plus = gameObject()->GetChild(3)) plus->SetActive(false);
}

} // namespace game
