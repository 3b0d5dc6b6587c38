// An animal card of the build menu: at most two of a kind on the island (the login reward's animal, once),
// the second one for gems. A tap puts the animal into placement; a paid one costs its gems when confirmed.
#pragma once

#include "data/records/sheets/AnimalData.h"
#include "engine/scene/WeakRef.h"
#include "ui/panels/buildmenu/BuildMenuCard.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class AnimalElement : public BuildMenuCard {
public:
    // The animal of the seven-day login reward (the item and the animal share the id).
    static constexpr const char* LOGIN_ANIMAL = "a_04";
    static constexpr const char* LOGIN_REWARD_PREF = "complete_daily_reward";
    static constexpr const char* NEW_PREF = "animal_noti_";
    static constexpr int MAX_PER_KIND = 2;

    // Scene data.
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textPrice;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> lockPanel;
    engine::WeakRef<engine::GameObject> buyPanel;
    engine::WeakRef<engine::GameObject> bgUnlock;
    engine::WeakRef<engine::GameObject> noti;
    engine::WeakRef<engine::Text> required;

    AnimalData animalData;
    const std::string& Id() const { return animalData.id; }

    void InitData(const AnimalData& row);
    void Init();
    void SpawnAnimal();

private:
    int OnMap() const;
    bool IsPaid(int onMap) const;
};

} // namespace game
