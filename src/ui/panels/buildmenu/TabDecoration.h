// The build menu's decoration page: one card per decoration row in unlock order, made the first time the
// page shows and refreshed every time.
#pragma once

#include "core/pool/ObjectPool.h"
#include "data/records/sheets/DecorationData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class DecorationElement;

class TabDecoration : public engine::Component {
public:
    // Scene data.
    ObjectTemplate decorationUITemplate; // a DecorationElement card
    engine::WeakRef<engine::GameObject> elementHolder;
    // Cards by decoration id, in creation order.
    std::vector<std::pair<std::string, engine::WeakRef<DecorationElement>>> elements;

    static std::vector<DecorationData> SortDataByUnlockLevel(const std::vector<DecorationData>& rows);
    DecorationElement* FindElement(const std::string& id) const;
    void OnEnable() override;

private:
    bool created_ = false;
};

} // namespace game
