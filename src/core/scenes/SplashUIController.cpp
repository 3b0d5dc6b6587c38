// The splash gate: gates asked from the end of the list, then the bundle check, then island 1.
#include "core/scenes/SplashUIController.h"

#include "core/bundles/AddressableController.h"
#include "core/ids/Constants.h"
#include "core/scenes/SceneController.h"
#include "engine/base/Log.h"

namespace game {

void SplashUIController::Start() {
    StartCoroutine(GateRoutine());
}

engine::Routine SplashUIController::GateRoutine() {
    gates_.clear();
    for (const auto& entry : playerValidationChecker) {
        engine::GameObject* go = entry.Get();
        if (go == nullptr) continue;
        for (const auto& component : go->components()) {
            if (auto* checker = dynamic_cast<IPLayerValidionChecker*>(component.get())) {
                gates_.push_back({component.get(), checker});
                break;
            }
        }
    }
    while (!gates_.empty()) {
        // A gate once removed is not asked again; the first invalid one from the end holds the rest.
        while (!gates_.empty()) {
            const Gate& last = gates_.back();
            // A gate destroyed before it was satisfied can never become valid: the splash keeps waiting.
            if (last.owner.Get() == nullptr || !last.checker->IsValid()) break;
            gates_.pop_back();
        }
        co_await engine::NextFrame{};
    }
    const AddressableController* bundles = AddressableController::Instance();
    engine::Log::Info(std::string("AddressableController.Instance.isCompleted: ") +
                      (bundles && bundles->isCompleted ? "True" : "False"));
    for (;;) {
        bundles = AddressableController::Instance();
        if (bundles && bundles->isCompleted) break;
        co_await engine::NextFrame{};
    }
    if (auto* scenes = SceneController::Instance()) {
        scenes->LoadScene(Constants::SceneName::GetMapName(1), true, true);
    } else {
        engine::Log::Error("SplashUIController: no scene controller to load the first island");
    }
}

} // namespace game
