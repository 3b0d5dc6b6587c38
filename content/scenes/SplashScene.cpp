// The "Splash" scene: the manager container and its start-up groups, and the services that survive it
// (platform bridges, scene flow, the game clock with its prompt).
#include "content/scenes/SplashScene.h"

#include "core/AudioManager.h"
#include "core/ManagerContainer.h"
#include "core/MessageManager.h"
#include "core/SceneController.h"
#include "core/TimeManager.h"
#include "data/ConfigController.h"
#include "engine/AudioClipLibrary.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/GraphicRaycaster.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#include <memory>

namespace game {

namespace {

engine::GameObject* UiObject(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

engine::Text* Label(const char* name, engine::GameObject* parent, engine::Vector2 position, int size) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta({440, 80});
    rt.SetAnchoredPosition(position);
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    return text;
}

engine::GameObject* PromptButton(const char* name, const char* caption, engine::GameObject* parent,
                                 std::function<void()> onClick, std::weak_ptr<const void> lifetime) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta({220, 70});
    rt.SetAnchoredPosition({0, -120});
    go->AddComponent<engine::Image>()->color = engine::Color(0.25f, 0.6f, 0.3f, 1);
    go->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick), std::move(lifetime));
    auto* text = Label("Caption", go, {0, 0}, 28);
    text->text = caption;
    engine::RectTransform::Of(text->gameObject()).SetSizeDelta({220, 70});
    return go;
}

// The clock's prompt: a canvas above everything, a panel with a title, a message and two buttons.
void BuildClockPrompt(TimeManager* clock) {
    auto* canvasObject = UiObject("TimeManagerCanvas", clock->gameObject());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();

    auto* popup = UiObject("PopupReconnect", canvasObject);
    engine::RectTransform::Of(popup).SetSizeDelta({480, 360});
    popup->AddComponent<engine::Image>()->color = engine::Color(0.1f, 0.15f, 0.25f, 0.95f);
    clock->popupReconnect = popup;
    clock->textTitle = Label("Title", popup, {0, 120}, 34);
    clock->textError = Label("Error", popup, {0, 20}, 26);
    engine::WeakRef<TimeManager> weak(clock);
    clock->buttonRetry = PromptButton("ButtonRetry", "Retry", popup, [weak] {
        if (auto* c = weak.Get()) c->Reconnect();
    }, clock->Lifetime());
    clock->buttonUpdate = PromptButton("ButtonUpdate", "Update", popup, [weak] {
        if (auto* c = weak.Get()) c->OnClickUpdate();
    }, clock->Lifetime());
    popup->SetActive(false);

    auto* spinner = UiObject("CircleLoading", canvasObject);
    engine::RectTransform::Of(spinner).SetSizeDelta({64, 64});
    spinner->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0.8f);
    clock->circleLoading = spinner;
}

} // namespace

void RegisterSplashScene() {
    engine::Engine::Current().RegisterScene("Splash", [] {
        // Services that every later scene relies on; they survive scene loads.
        auto* services = engine::GameObject::Create("Services");
        engine::GameObject::DontDestroyOnLoad(services);
        engine::GameObject::Create("FirebaseServiceController", services)->AddComponent<FirebaseServiceController>();
        engine::GameObject::Create("VornController", services)->AddComponent<VornController>();
        engine::GameObject::Create("AdjustController", services)->AddComponent<AdjustController>();
        engine::GameObject::Create("SceneController", services)->AddComponent<SceneController>();
        auto* clock = engine::GameObject::Create("TimeManager", services)->AddComponent<TimeManager>();
        BuildClockPrompt(clock);

        auto* go = engine::GameObject::Create("ManagerContainer");
        auto* container = go->AddComponent<ManagerContainer>();
        auto audio = std::make_shared<AudioManager>();
        audio->defaultMusic = engine::AudioClipLibrary::Current().Load("Audio/music_main.wav");
        // The bus comes first: managers of later groups subscribe to it in their Initialize.
        auto config = std::make_shared<ConfigController>();
        config->configHolders = ConfigController::AllConfigHolders();
        // The design tables load before the saved data, which reads them while it starts.
        container->managerGroups = {
            ManagerGroup{{std::make_shared<MessageManager>(), audio}},
            ManagerGroup{{config}},
        };
    });
}

} // namespace game
