// A booted game with an island-like scene for the quest tests: the accessor tests' managers with the test's
// quest sheet, and a scene holding the quest list (its rows made from a small test template), the dialog
// controller with its popup and an opening curtain that has already opened. Rows can also be made alone,
// outside the list, with Row().
#pragma once

#include "core/container/MessageManager.h"
#include "core/scenes/CloudOpenScene.h"
#include "data/AccessorFixture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "progression/DialogController.h"
#include "progression/quests/QuestElement.h"
#include "progression/quests/QuestPanel.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

constexpr const char* kQuestRowTemplate = "TestQuestRow";

// A row with every part the entry shows: texts, pictures, the marks and four reward slots.
inline engine::GameObject* BuildQuestRow(engine::GameObject* parent) {
    auto node = [](const char* name, engine::GameObject* under) {
        auto* go = engine::GameObject::Create(name, under);
        engine::RectTransform::Of(go).SetSizeDelta({100, 100});
        return go;
    };
    auto* row = node("Row", parent);
    auto* element = row->AddComponent<game::QuestElement>();
    element->textProgress = node("Progress", row)->AddComponent<engine::Text>();
    element->textDescription = node("Description", row)->AddComponent<engine::Text>();
    element->icon = node("Icon", row)->AddComponent<engine::Image>();
    element->detailPanel = node("Detail", row);
    element->detailPanel.Get()->transform().localScale = {0, 0, 0};
    element->iconWait = node("IconWait", row);
    element->iconFind = node("IconFind", row);
    element->iconTick = node("IconTick", row);
    for (auto* mark : {element->iconWait.Get(), element->iconFind.Get(), element->iconTick.Get()})
        mark->SetActive(false);
    for (int i = 0; i < 4; ++i) {
        auto* slot = node("Reward", row);
        auto* reward = slot->AddComponent<game::QuestElementReward>();
        reward->icon = node("Icon", slot)->AddComponent<engine::Image>();
        reward->quantity = node("Quantity", slot)->AddComponent<engine::Text>();
        element->elements.emplace_back(reward);
    }
    return row;
}

// One OnSpawnNewQuest or OnCompleteQuest as it was heard, with the game time it came at.
struct HeardQuest {
    game::ZelMessageType type;
    std::string id;
    double time;
};

class QuestEvents : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override {
        if (message.type == game::ZelMessageType::OnSpawnNewQuest)
            heard.push_back(
                {message.type, message.Payload<game::ZelMessageType::OnSpawnNewQuest>().id, Now()});
        if (message.type == game::ZelMessageType::OnCompleteQuest)
            heard.push_back(
                {message.type, message.Payload<game::ZelMessageType::OnCompleteQuest>().id, Now()});
    }
    std::vector<HeardQuest> heard;

private:
    static double Now() { return engine::Engine::Current().time(); }
};

class QuestFixture : public AccessorFixture {
protected:
    // The quest sheet of island 1, set before Boot().
    void Quests(std::string rows) { sheets["ConfigQuests_1"] = std::move(rows); }

    // Loads the island scene, with or without the quest list (which starts one frame later and binds a
    // row to every active quest).
    enum class List { With, Without };
    void LoadIsland(List list = List::With) {
        engine.RegisterTemplate(kQuestRowTemplate, BuildQuestRow);
        engine.RegisterScene("Island", [list] {
            auto* curtain = engine::GameObject::Create("CloudOpenScene");
            curtain->AddComponent<game::CloudOpenScene>();
            auto* dialogs = engine::GameObject::Create("DialogController");
            auto* controller = dialogs->AddComponent<game::DialogController>();
            auto* popup = engine::GameObject::Create("DialogPopup", dialogs);
            popup->SetActive(false);
            controller->popup = popup;
            if (list == List::Without) return;
            auto* column = engine::GameObject::Create("QuestPanel");
            engine::RectTransform::Of(column).SetSizeDelta({100, 400});
            auto* panel = column->AddComponent<game::QuestPanel>();
            panel->elementHolder = engine::GameObject::Create("ElementHolder", column);
            panel->questElementTemplate = game::ObjectTemplate{kQuestRowTemplate};
            panel->hand = engine::GameObject::Create("Hand", column);
        });
        engine.LoadScene("Island");
        Frames(1);
        // The island has loaded: the curtain is gone and dialogs may show.
        if (game::CloudOpenScene* curtain = game::CloudOpenScene::Instance())
            curtain->gameObject()->SetActive(false);
        Frames(1);
    }

    game::QuestPanel& Panel() { return *game::QuestPanel::Instance(); }
    // The list's row of the quest; none when it shows no row for it.
    game::QuestElement* Shown(const std::string& id) {
        const auto found = Panel().activeElements.find(id);
        return found != Panel().activeElements.end() ? found->second.Get() : nullptr;
    }

    // A row made alone and bound to the saved state of the quest (none: the state is not active).
    game::QuestElement* Row(const std::string& id) {
        auto* element = BuildQuestRow(nullptr)->GetComponent<game::QuestElement>();
        const game::QuestState* state = game::DataWrapperQuest::GetQuestState(id);
        element->Init(state, [this](game::QuestElement* done) { completedRows.push_back(done->QuestId()); });
        return element;
    }

    void Send(const game::Message& message) { bus->SendMessage(message); }

    std::vector<std::string> completedRows;
};

} // namespace testsupport
