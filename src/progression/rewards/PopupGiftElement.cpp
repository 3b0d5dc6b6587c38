// A reward row.
#include "progression/rewards/PopupGiftElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

namespace game {

// Fills a pool of reward rows that is reused from one list of rewards to the next. ShowRewardRows
// grows the pool, then hides or fills each row. Init sets the amount at once, while the picture
// and the name come through callbacks that check the row still exists and still serves the same
// request.
void PopupGiftElement::Init(const std::string& id, int quantity) {
    id_ = id;
    // If one Init takes number 5 and the next takes 6, a picture arriving late for 5 no longer
    // matches and is dropped.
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
                    // A null sprite leaves the picture the row already has.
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
                // Without a translation the label shows the lookup key itself.
                if (engine::Text* label = row->textName.Get()) label->text = text.value_or("name_" + id);
            });
    }
}

void ShowRewardRows(std::vector<engine::WeakRef<PopupGiftElement>>& rows, engine::GameObject* holder,
                    const ObjectTemplate& rowTemplate, const std::vector<CountObject>& rewards,
                    const char* failure) {
    // With 3 rows and 5 rewards this makes 2 more; the pool never shrinks.
    while (rows.size() < rewards.size() && holder != nullptr && !rowTemplate.empty()) {
        engine::GameObject* made = engine::Engine::Current().Instantiate(rowTemplate.name, holder);
        PopupGiftElement* row = made != nullptr ? made->GetComponent<PopupGiftElement>() : nullptr;
        if (row == nullptr) {
            engine::Log::Error(
                std::string(failure).append(" \"").append(rowTemplate.name).append("\" has no reward row"));
            if (made != nullptr) engine::Object::Destroy(made);
            // Retrying would repeat the same failure endlessly, since the pool did not grow.
            break;
        }
        rows.emplace_back(row);
    }
    // Runs over the whole pool: with 5 rows and 2 rewards, rows 0 and 1 are filled and 2 to 4 are
    // hidden.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PopupGiftElement* row = rows[i].Get();
        if (row == nullptr) continue;
        row->gameObject()->SetActive(i < rewards.size());
        if (i < rewards.size()) row->Init(rewards[i].id, rewards[i].count);
    }
}

} // namespace game
