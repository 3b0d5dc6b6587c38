// A tutorial of the tests' own on island 1, put together as the scene builders put a step's content
// together: the first step moves the camera to the mineral at kMineralCell and points a hand at it, its
// button taps the mineral; the second fades the interface out while it shows, its button ends the run.
#pragma once

#include "content/scenes/SceneParts.h"
#include "content/ui/island/TutorialStepParts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StateMachine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "objects/minerals/Mineral.h"
#include "progression/TutorialController.h"
#include "progression/tutorial/ClickTutorialElement.h"
#include "progression/tutorial/FollowPositionTut.h"
#include "progression/tutorial/TutorialHelper.h"
#include "progression/tutorial/Vector2IntHolder.h"
#include "world/map/MapManager.h"

namespace testsupport {

struct TutorialScene {
    static constexpr const char* ID = "tt_scene";
    static constexpr engine::Vector2Int kMineralCell{10, 8};

    engine::GameObject* holder = nullptr;
    game::TutorialHelper* focus = nullptr; // step 1
    game::TutorialHelper* fade = nullptr;  // step 2
    engine::Button* tapMineral = nullptr;
    engine::Button* finish = nullptr;

    // Lists the tutorial with the island's; none when the island has no mineral at kMineralCell.
    static TutorialScene Build(game::TutorialController& tutorials) {
        using namespace game;
        TutorialScene scene;
        Mineral* mineral = MapManager::Instance()->GetMineral(kMineralCell);
        if (mineral == nullptr) return scene;
        const engine::WeakRef<engine::GameObject> target(mineral->gameObject());
        const engine::Vector3 point = mineral->transform().position();

        scene.holder = sceneparts::FullScreen(ID, tutorials.stateMachine->gameObject());
        scene.holder->AddComponent<engine::StateMachine>();

        // Step 1: the camera to the mineral, a hand on it, and the tap.
        auto* first = Step(scene.holder, "Step1");
        auto* content = first->content.Get();
        scene.focus = tutorialparts::AddHelper(content, {0, 0}, 1);
        auto* cell = content->AddComponent<Vector2IntHolder>();
        cell->vector = kMineralCell;
        const engine::WeakRef<TutorialHelper> focus(scene.focus);
        scene.focus->onTutorialElementAppear.AddListener(
            [focus, target] {
                if (TutorialHelper* live = focus.Get()) live->FocusCamera(target.Get());
            },
            scene.focus->Lifetime());
        const auto holders = tutorialparts::AddHand(*scene.focus, content, {0, 0}, {0, 0});
        Follow(holders[0], point);
        Follow(holders[1], point + engine::Vector3{1.2f, -0.8f, 0});
        const engine::WeakRef<Vector2IntHolder> cellRef(cell);
        const engine::WeakRef<ClickTutorialElement> firstRef(first);
        scene.tapMineral = Button(content, "TapMineral", [focus, cellRef, firstRef] {
            if (TutorialHelper* live = focus.Get()) live->ClickMineral(cellRef.Get());
            if (ClickTutorialElement* step = firstRef.Get()) step->OnClickChangeState();
        });

        // Step 2: the interface fades out while it shows and comes back after it.
        auto* second = Step(scene.holder, "Step2");
        scene.fade = tutorialparts::AddHelper(second->content.Get());
        const engine::WeakRef<TutorialHelper> fade(scene.fade);
        scene.fade->onTutorialElementAppear.AddListener(
            [fade] {
                if (TutorialHelper* live = fade.Get()) live->SetUIActive(false);
            },
            scene.fade->Lifetime());
        scene.fade->onTutorialElementDisappear.AddListener(
            [fade] {
                if (TutorialHelper* live = fade.Get()) live->SetUIActive(true);
            },
            scene.fade->Lifetime());
        const engine::WeakRef<ClickTutorialElement> secondRef(second);
        scene.finish = Button(second->content.Get(), "Finish", [secondRef] {
            if (ClickTutorialElement* step = secondRef.Get()) step->OnClickChangeState();
        });

        first->gameObject()->SetActive(false);
        second->gameObject()->SetActive(false);
        scene.holder->SetActive(false);
        tutorials.tutorials.push_back({ID, scene.holder});
        return scene;
    }

private:
    static game::ClickTutorialElement* Step(engine::GameObject* holder, const char* name) {
        auto* step = game::sceneparts::FullScreen(name, holder);
        auto* element = step->AddComponent<game::ClickTutorialElement>();
        element->content = game::sceneparts::FullScreen("Content", step);
        return element;
    }
    static void Follow(engine::GameObject* holder, engine::Vector3 point) {
        auto* follow = holder->AddComponent<game::FollowPositionTut>();
        follow->position = point;
    }
    static engine::Button* Button(engine::GameObject* parent, const char* name,
                                  std::function<void()> onClick) {
        auto* go = game::sceneparts::UiObject(name, parent);
        auto& rect = engine::RectTransform::Of(go);
        rect.SetAnchors({0.5f, 0}, {0.5f, 0});
        rect.SetSizeDelta({160, 56});
        rect.SetAnchoredPosition({0, 120});
        go->AddComponent<engine::Image>()->color = engine::Color(0.55f, 0.36f, 0.2f, 1);
        auto* button = go->AddComponent<engine::Button>();
        button->onClick.AddListener(std::move(onClick), button->Lifetime());
        return button;
    }
};

} // namespace testsupport
