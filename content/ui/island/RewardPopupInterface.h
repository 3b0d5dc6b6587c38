// The shared reward popup and the box preview as scene data, for the panels that place them in their own
// templates.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class PopupGift;
class PopupGiftInfo;

// Number of box variants the reward popup holds (variant k is box k).
inline constexpr int REWARD_BOX_VARIANTS = 4;

// A full-screen reward popup under `parent`, hidden; with `clickNormal` only its claim button claims.
// Its rows are the "PopupGiftElement" template.
PopupGift* BuildPopupGift(engine::GameObject* parent, bool clickNormal);

// A hidden box preview of `slots` slots in a row under `parent`.
PopupGiftInfo* BuildPopupGiftInfo(engine::GameObject* parent, int slots);

} // namespace game
