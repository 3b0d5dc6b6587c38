// The decoration page's cards.
#include "ui/panels/buildmenu/TabDecoration.h"

#include "data/tables/ConfigWrapperDecoration.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "ui/panels/buildmenu/DecorationElement.h"
#include "ui/panels/buildmenu/UnlockOrder.h"

namespace game {

std::vector<DecorationData> TabDecoration::SortDataByUnlockLevel(const std::vector<DecorationData>& rows) {
    return SortByUnlockLevel(rows, [](const DecorationData& row) { return row.unlockLevel; });
}

DecorationElement* TabDecoration::FindElement(const std::string& id) const {
    for (const auto& [key, card] : elements)
        if (key == id) return card.Get();
    return nullptr;
}

void TabDecoration::OnEnable() {
    if (!created_) {
        created_ = true;
        for (const DecorationData& row :
             SortDataByUnlockLevel(ConfigWrapperDecoration::GetAllDecorationData())) {
            engine::GameObject* made =
                decorationUITemplate.empty()
                    ? nullptr
                    : engine::Engine::Current().Instantiate(decorationUITemplate.name, elementHolder.Get());
            DecorationElement* card = made != nullptr ? made->GetComponent<DecorationElement>() : nullptr;
            if (card == nullptr) {
                engine::Log::Error("build menu: the decoration page has no decoration card template");
                if (made != nullptr) engine::Object::Destroy(made);
                break;
            }
            made->SetName(row.id); // reached by its id in scripts and tests
            elements.emplace_back(row.id, card);
            card->InitData(row);
        }
    }
    for (const auto& entry : elements)
        if (DecorationElement* card = entry.second.Get()) card->Init();
}

} // namespace game
