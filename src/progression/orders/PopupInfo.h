// The item info popup above an order card of the trade boat: the wanted item's name and description and a
// find button that points at where it comes from. A press farther than 25 overlay units from the find
// button hides it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class RequestTrade;

class PopupInfo : public engine::Component {
public:
    static constexpr float HIDE_DISTANCE = 25.0f; // overlay units, in x and in y

    // Scene data.
    engine::WeakRef<engine::Text> nameText;
    engine::WeakRef<engine::Text> description;
    engine::WeakRef<engine::GameObject> iconFind; // the find button

    std::string idItem;

    // Shows the card's item, moved over the card.
    void Init(RequestTrade* card);
    // Points at where the item comes from, hides, and closes the trade boat.
    void Find();

    void Update() override;
};

} // namespace game
