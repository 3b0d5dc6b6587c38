// A decoration card of the build menu: its price in its currency (coins coloured by whether the player has
// enough), how many the player owns (stored and placed) of the most allowed, hidden once that many are
// owned. A tap puts the decoration into placement; its price is paid when it is confirmed.
#pragma once

#include "data/records/sheets/DecorationData.h"
#include "engine/scene/WeakRef.h"
#include "ui/panels/buildmenu/BuildMenuCard.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class DecorationElement : public BuildMenuCard {
public:
    static constexpr const char* NEW_PREF = "decor_noti_";
    static constexpr const char* SHORT_FORMAT = "<color=#E42923>{0}</color>/{1}";
    static constexpr const char* ENOUGH_FORMAT = "<color=#039519>{0}</color>/{1}";

    // Scene data.
    engine::WeakRef<engine::Image> iconCost;
    engine::WeakRef<engine::GameObject> bgUnlock;
    engine::WeakRef<engine::GameObject> unlockPanel;
    engine::WeakRef<engine::GameObject> lockPanel;
    engine::WeakRef<engine::GameObject> noti;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Text> textPrice;
    engine::WeakRef<engine::Text> textRequire;
    engine::WeakRef<engine::Image> icon;

    DecorationData data;

    void InitData(const DecorationData& row);
    void Init();
    void OnClick();

    // Decorations of the id in storage and on the island.
    static int Owned(const std::string& id);
    // The price as the card writes it for `held` of the cost's currency.
    static std::string PriceText(const CountObject& cost, int held);
};

} // namespace game
