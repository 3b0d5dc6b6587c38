// One reward row of the reward popups: the item's icon, its translated name and "x" and the quantity; and
// the pool of such rows a popup fills with its rewards.
#pragma once

#include "core/pool/ObjectPool.h"
#include "data/records/saved/CountObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class PopupGiftElement : public engine::Component {
public:
    // Template data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textQuantity;

    // The name ("name_" + id, translated) arrives when its table has loaded; a row filled again meanwhile
    // keeps the later name.
    void Init(const std::string& id, int quantity);

    const std::string& ItemId() const { return id_; }

private:
    std::string id_;
    std::uint64_t request_ = 0;
};

// Shows `rewards` one to a row of `rows`, reusing the rows already made: while there are fewer rows than
// rewards, rows are made from `rowTemplate` under `holder` (none without either); rows past the rewards are
// hidden. A template that makes no reward row is logged ("<failure> \"<template>\" has no reward row") and
// no more rows are made from it.
void ShowRewardRows(std::vector<engine::WeakRef<PopupGiftElement>>& rows, engine::GameObject* holder,
                    const ObjectTemplate& rowTemplate, const std::vector<CountObject>& rewards,
                    const char* failure);

} // namespace game
