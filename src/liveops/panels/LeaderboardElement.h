// One row of the ranking board: rank (a cup for the first three), name, score, avatar, the band's rewards,
// and the arrow of a rank that moved since the board was last shown. Component of the row template.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class LeaderboardElement : public engine::Component {
public:
    // The numbered avatars the board draws for other players whose avatar is "0".
    static constexpr int RANDOM_AVATAR_FIRST = 1;
    static constexpr int RANDOM_AVATAR_LAST = 11;

    struct RewardTopElement {
        engine::WeakRef<engine::GameObject> element; // the slot
        engine::WeakRef<engine::Text> textQuantity;
        engine::WeakRef<engine::Image> icon;
    };

    // Template data.
    engine::WeakRef<engine::Image> bg;
    engine::WeakRef<engine::Image> avatar;
    engine::WeakRef<engine::Image> cup;
    engine::SpritePtr bgNormal, bgPlayer, cupTop1, cupTop2, cupTop3, rewardBgNormal, rewardBgPlayer;
    // Where a background picture is missing, the player's row is told apart by its tint.
    engine::Color normalTint = engine::Color::white();
    engine::Color playerTint = engine::Color::white();
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textScore;
    engine::WeakRef<engine::Text> textTop;
    engine::WeakRef<engine::GameObject> arrowUp;
    engine::WeakRef<engine::GameObject> arrowDown;
    std::vector<RewardTopElement> rewardElements;

    std::string Id;
    int32_t Top = 0;

    void SetupData(const std::string& id, const std::string& name, const std::string& avatarText,
                   const std::string& score, int32_t top, const std::vector<CountObject>& rewards,
                   bool isPlayer);
    // Down arrow when active and the rank number grew (isUp), up arrow when active and it fell.
    void SetArrow(bool active, bool isUp);

    // The avatar number a row shows: "0" is the local number on the player's row and a new random 1 to 11
    // on the others; a decimal stays; anything else is "1".
    static std::string AvatarNumber(const std::string& avatarText, bool isPlayer);
};

} // namespace game
