// One card of the wishing-tree board: a picture of an item under a cover. Face down while the cover shows.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"

#include <cstdint>
#include <string>

namespace game {

class WishingTreePanel;

class Card : public engine::Component {
public:
    static constexpr const char* MARKER_ID = "icon_card";
    static constexpr float MARKER_SECONDS = 1.0f;

    // Scene data, in order.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> outer; // the cover: active = face down
    std::string id;
    // The board the card reports its turns to; set by the board when it deals.
    engine::WeakRef<WishingTreePanel> panel;

    // Shows the card face down with the picture of `itemId` under its cover.
    void InitData(const std::string& itemId);
    // A tap: turns the card when it lies face down and the board takes taps.
    void OnClick();
    // A pair: a marker flies from the card to `target`, and the card leaves the board.
    void Match(engine::GameObject* target);
    // Face down again.
    void Hide();
    bool IsFaceDown() const;

private:
    std::uint64_t request_ = 0;
};

} // namespace game
