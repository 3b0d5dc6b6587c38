// The animal page's cards.
#include "ui/panels/buildmenu/TabAnimal.h"

#include "data/tables/ConfigWrapperAnimal.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "ui/panels/buildmenu/AnimalElement.h"

namespace game {

AnimalElement* TabAnimal::FindElement(const std::string& id) const {
    for (const auto& [key, card] : elements)
        if (key == id) return card.Get();
    return nullptr;
}

void TabAnimal::OnEnable() {
    if (!created_) {
        created_ = true;
        for (const AnimalData& row : ConfigWrapperAnimal::GetAllAnimals()) {
            engine::GameObject* made =
                animalUITemplate.empty()
                    ? nullptr
                    : engine::Engine::Current().Instantiate(animalUITemplate.name, elementHolder.Get());
            AnimalElement* card = made != nullptr ? made->GetComponent<AnimalElement>() : nullptr;
            if (card == nullptr) {
                engine::Log::Error("build menu: the animal page has no animal card template");
                if (made != nullptr) engine::Object::Destroy(made);
                break;
            }
            made->SetName(row.id); // reached by its id in scripts and tests
            elements.emplace_back(row.id, card);
            card->InitData(row);
        }
    }
    for (const auto& entry : elements)
        if (AnimalElement* card = entry.second.Get()) card->Init();
}

} // namespace game
