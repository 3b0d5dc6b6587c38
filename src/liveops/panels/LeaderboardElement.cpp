// A ranking board row.
#include "liveops/panels/LeaderboardElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Random.h"
#include "liveops/events/EventTexts.h"
#include "platform/FacebookController.h"

#include <utility>

namespace game {

namespace {
// Fills one row of the ranking board from plain values. SetupData sets the texts, chooses between
// cup and rank number, applies the player's or the normal background, and then requests the avatar
// and reward icons by id. Pictures arrive through callbacks that hold the image weakly, so a row
// destroyed in the meantime does no harm. A missing sprite leaves the present picture in place,
// while tints and visibility are set on every call, which lets a row be filled again.
void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}
void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}
void LoadIcon(const engine::WeakRef<engine::Image>& image, const std::string& id,
              const engine::Object* owner) {
    const auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr || image.Get() == nullptr) return;
    sprites->GetIconSprite(
        id,
        [image](engine::SpritePtr sprite) {
            if (engine::Image* target = image.Get(); target != nullptr && sprite != nullptr)
                target->sprite = std::move(sprite);
        },
        owner);
}
} // namespace

std::string LeaderboardElement::AvatarNumber(const std::string& avatarText, bool isPlayer) {
    if (avatarText == "0") {
        // The player's row uses the locally stored index, so it can yield 0, which the random draw
        // for other rows cannot.
        if (isPlayer) return std::to_string(PlayerPrefController::AvatarIndex());
        return std::to_string(
            engine::Random::Instance().RangeInclusive(RANDOM_AVATAR_FIRST, RANDOM_AVATAR_LAST));
    }
    // Text with white space in it is refused even if a number could be read from it: "7" stays
    // "7", but "7 " becomes "1".
    if (const auto number = EventTexts::ReadNumber(avatarText);
        number && avatarText.find_first_of(" \t\r\n") == std::string::npos)
        return std::to_string(*number);
    return "1";
}

void LeaderboardElement::SetupData(const std::string& id, const std::string& name,
                                   const std::string& avatarText, const std::string& score, int32_t top,
                                   const std::vector<CountObject>& rewards, bool isPlayer) {
    Id = id;
    Top = top;
    SetText(textName, name);
    SetText(textScore, score);
    SetText(textTop, std::to_string(top));
    // Number and cup exclude each other: rank 3 shows the third cup and no number, rank 4 the
    // number and no cup.
    if (engine::Text* rank = textTop.Get()) rank->gameObject()->SetActive(top > 3);
    if (engine::Image* picture = cup.Get()) {
        picture->gameObject()->SetActive(top < 4);
        const engine::SpritePtr& chosen = top == 1 ? cupTop1 : top == 2 ? cupTop2 : cupTop3;
        // For ranks from 4 on the choice above falls through to the third cup, so the rank is
        // tested again before the sprite is assigned.
        if (top < 4 && chosen) picture->sprite = chosen;
    }
    if (engine::Image* back = bg.Get()) {
        if (const engine::SpritePtr& picture = isPlayer ? bgPlayer : bgNormal) back->sprite = picture;
        back->color = isPlayer ? playerTint : normalTint;
    }
    // The player's own picture for avatar 0, once the Facebook sign-in has loaded it.
    const FacebookController* facebook = FacebookController::Instance();
    if (isPlayer && PlayerPrefController::AvatarIndex() == 0 && facebook != nullptr &&
        facebook->ProfilePicture) {
        if (engine::Image* picture = avatar.Get()) picture->sprite = facebook->ProfilePicture;
    } else {
        // This branch also serves the player with avatar 0 while no Facebook picture is loaded.
        // Another player's "0" is drawn anew on each call, so filling the row again can change the
        // picture.
        LoadIcon(avatar, "avatar_" + AvatarNumber(avatarText, isPlayer), this);
    }
    // The loop runs over the slots, not the rewards: with 3 slots and 2 rewards the third slot is
    // hidden, and rewards beyond the last slot are not shown.
    for (std::size_t i = 0; i < rewardElements.size(); ++i) {
        const RewardTopElement& slot = rewardElements[i];
        const bool shown = i < rewards.size();
        SetShown(slot.element, shown);
        if (!shown) continue;
        if (engine::GameObject* go = slot.element.Get()) {
            if (auto* back = go->GetComponent<engine::Image>()) {
                if (const engine::SpritePtr& picture = isPlayer ? rewardBgPlayer : rewardBgNormal)
                    back->sprite = picture;
            }
        }
        SetText(slot.textQuantity, std::to_string(rewards[i].count));
        LoadIcon(slot.icon, rewards[i].id, this);
    }
}

void LeaderboardElement::SetArrow(bool active, bool isUp) {
    // isUp refers to the rank number, not the standing: going from 3 to 5 is a worse place and
    // shows the down arrow. When not active, both arrows are hidden.
    SetShown(arrowDown, active && isUp);
    SetShown(arrowUp, active && !isUp);
}

} // namespace game
