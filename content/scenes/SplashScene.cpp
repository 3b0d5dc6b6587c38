// The "Splash" scene: the manager container and its start-up groups, the game clock with its prompt, the
// bundle loader, the object pool, and the splash screen with its gates and version text.
#include "content/scenes/SplashScene.h"

#include "BuildSettings.h"
#include "content/scenes/SceneParts.h"
#include "content/ui/liveops/DailyRewardInterface.h"
#include "content/ui/liveops/HouseAdsInterface.h"
#include "core/audio/AudioManager.h"
#include "core/bundles/AddressableController.h"
#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "core/pool/ObjectPool.h"
#include "core/scenes/BackgroundHolder.h"
#include "core/scenes/NoticePopup.h"
#include "core/scenes/SplashPopup.h"
#include "core/scenes/SplashUIController.h"
#include "core/scenes/VersionText.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperAnimal.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperDecoration.h"
#include "data/accessors/island/DataWrapperLoot.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/accessors/offers/DataWrapperGrowthPack.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/offers/DataWrapperPiggy.h"
#include "data/accessors/offers/DataWrapperWishingTree.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/ads/ATTController.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/MaxAdsController.h"
#include "liveops/ads/house/PelkAdsController.h"
#include "liveops/events/LeaderboardController.h"
#include "liveops/purchases/IAPPackController.h"
#include "progression/daily/DailyQuestController.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"

#include <memory>

namespace game {

namespace {
using namespace sceneparts;

engine::GameObject* PromptButton(const char* name, const char* caption, engine::GameObject* parent,
                                 engine::Vector2 position, std::function<void()> onClick,
                                 std::weak_ptr<const void> lifetime) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta({220, 70});
    rt.SetAnchoredPosition(position);
    go->AddComponent<engine::Image>()->color = engine::Color(0.25f, 0.6f, 0.3f, 1);
    go->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick), std::move(lifetime));
    auto* text = Label("Caption", go, {0, 0}, 28, {220, 70});
    text->text = caption;
    return go;
}

// The clock's prompt: a canvas above everything, a panel with a title, a message and two buttons. Gives
// back that canvas.
engine::Canvas* BuildClockPrompt(TimeManager* clock) {
    auto* canvasObject = OverlayCanvas("TimeManagerCanvas", clock->gameObject(), CLOCK_PROMPT_ORDER);
    auto* popup = UiObject("PopupReconnect", canvasObject);
    engine::RectTransform::Of(popup).SetSizeDelta({480, 360});
    popup->AddComponent<engine::Image>()->color = engine::Color(0.1f, 0.15f, 0.25f, 0.95f);
    clock->popupReconnect = popup;
    clock->textTitle = Label("Title", popup, {0, 120}, 34);
    clock->textError = Label("Error", popup, {0, 20}, 26);
    engine::WeakRef<TimeManager> weak(clock);
    clock->buttonRetry = PromptButton(
        "ButtonRetry", "Retry", popup, {0, -120},
        [weak] {
            if (auto* c = weak.Get()) c->Reconnect();
        },
        clock->Lifetime());
    clock->buttonUpdate = PromptButton(
        "ButtonUpdate", "Update", popup, {0, -120},
        [weak] {
            if (auto* c = weak.Get()) c->OnClickUpdate();
        },
        clock->Lifetime());
    popup->SetActive(false);

    auto* spinner = UiObject("CircleLoading", canvasObject);
    auto& rt = engine::RectTransform::Of(spinner);
    rt.SetSizeDelta({64, 64});
    rt.SetAnchoredPosition({0, -260});
    spinner->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0.8f);
    clock->circleLoading = spinner;
    return canvasObject->GetComponent<engine::Canvas>();
}

// The privacy notice is part of the screen but not one of its gates: nothing in the game shows it.
NoticePopup* BuildNotice(engine::GameObject* canvas, engine::Canvas* clockCanvas) {
    auto* holder = UiObject("NoticePopup", canvas);
    auto* notice = holder->AddComponent<NoticePopup>();
    auto* panel = UiObject("Panel", holder);
    engine::RectTransform::Of(panel).SetSizeDelta({520, 420});
    panel->AddComponent<engine::Image>()->color = engine::Color(0.95f, 0.95f, 0.9f, 1);
    Label("Message", panel, {0, 90}, 24, {460, 160})->text = "Privacy and terms";
    engine::WeakRef<NoticePopup> weak(notice);
    PromptButton(
        "ButtonAccept", "Accept", panel, {0, -140},
        [weak] {
            if (auto* n = weak.Get()) n->OnClickAccept();
        },
        notice->Lifetime());
    PromptButton(
        "ButtonPrivacy", "Privacy", panel, {-120, -50},
        [weak] {
            if (auto* n = weak.Get()) n->OnClickPrivacy();
        },
        notice->Lifetime());
    PromptButton(
        "ButtonTerms", "Terms", panel, {120, -50},
        [weak] {
            if (auto* n = weak.Get()) n->OnClickTermService();
        },
        notice->Lifetime());
    panel->SetActive(false);
    notice->popup = panel;
    notice->timeManagerCanvas = clockCanvas;
    return notice;
}

std::vector<ManagerGroup> ManagerGroups() {
    auto audio = std::make_shared<AudioManager>();
    audio->defaultMusic = engine::AudioClipLibrary::Current().Load("Audio/music_main.wav");
    auto config = std::make_shared<ConfigController>();
    config->configHolders = ConfigController::AllConfigHolders();
    auto data = std::make_shared<DataController>();
    // Saves that keep failing (a full or read-only disk) are told to the player once per spell; a save file
    // that could not be read (its saves held) and a save replaced by a new game, once each.
    data->progressNotSaved.Subscribe([] { Notify::Post(GameUtils::GetTranslateText("Progress not saved")); });
    // These two may come while the splash is up (a pause there saves): they wait for the island's toast.
    data->saveHeld.Subscribe([] { Notify::PostWhenShown(GameUtils::GetTranslateText("Save held")); });
    data->saveUnreadable.Subscribe(
        [] { Notify::PostWhenShown(GameUtils::GetTranslateText("Save unreadable")); });
    // The player information first: the other accessors read the level and the island.
    data->dataWrappers = {
        std::make_shared<DataWrapperInfo>(),          std::make_shared<DataWrapperItem>(),
        std::make_shared<DataWrapperStorage>(),       std::make_shared<DataWrapperMap>(),
        std::make_shared<DataWrapperBuilding>(),      std::make_shared<DataWrapperBridge>(),
        std::make_shared<DataWrapperAnimal>(),        std::make_shared<DataWrapperPlant>(),
        std::make_shared<DataWrapperDecoration>(),    std::make_shared<DataWrapperResource>(),
        std::make_shared<DataWrapperLoot>(),          std::make_shared<DataWrapperTool>(),
        std::make_shared<DataWrapperOrder>(),         std::make_shared<DataWrapperCharacter>(),
        std::make_shared<DataWrapperQuest>(),         std::make_shared<DataWrapperEvent>(),
        std::make_shared<DataWrapperGrowthPack>(),    std::make_shared<DataWrapperIAP>(),
        std::make_shared<DataWrapperPiggy>(),         std::make_shared<DataWrapperWishingTree>(),
        std::make_shared<DataWrapperTutorialDialog>()};

    // One frame apart, in this order:
    // 1. the bus (later groups subscribe to it while they start), audio, pictures;
    // 2. the design tables, which the saved data reads while it starts;
    // 3. the saved data and the purchase packs, which the segment reads (spend, advertisement counters) and
    //    the leaderboard reads (its running events);
    // 4. the segment, the leaderboard and the daily quests.
    ManagerGroup first{{std::make_shared<MessageManager>(), audio, std::make_shared<SpriteController>()}};
    ManagerGroup second{{config}};
    ManagerGroup third{{data, std::make_shared<IAPPackController>()}};
    ManagerGroup fourth{{std::make_shared<PlayerClassifyController>(),
                         std::make_shared<LeaderboardController>(),
                         std::make_shared<DailyQuestController>()}};
    return {first, second, third, fourth};
}

} // namespace

void RegisterSplashScene() {
    engine::Engine::Current().RegisterScene("Splash", [] {
        // The clock survives: its counter runs on it, and its prompt must show over the islands.
        auto* clockObject = engine::GameObject::Create("TimeManager");
        engine::GameObject::DontDestroyOnLoad(clockObject);
        auto* clock = clockObject->AddComponent<TimeManager>();
        engine::Canvas* clockCanvas = BuildClockPrompt(clock);

        auto* containerObject = engine::GameObject::Create("ManagerContainer");
        auto* container = containerObject->AddComponent<ManagerContainer>();
        container->managerGroups = ManagerGroups();

        // The island list asks it for bundles later, and its 900-s retry runs for the whole run.
        auto* bundles = engine::GameObject::Create("AddressableController");
        engine::GameObject::DontDestroyOnLoad(bundles);
        bundles->AddComponent<AddressableController>();

        // The segment hands it its settings while the container starts; it counts views for the whole run.
        auto* ads = engine::GameObject::Create("AdsController");
        engine::GameObject::DontDestroyOnLoad(ads);
        // Its providers are its direct children, asked in child order: the mediation provider first.
        auto* mediation =
            engine::GameObject::Create("MaxAdsController", ads)->AddComponent<MaxAdsController>();
        mediation->MaxSdkKey = buildsettings::MEDIATION_SDK_KEY;
        mediation->InterstitalAdIdAndroid = buildsettings::AD_UNIT_INTERSTITIAL;
        mediation->RewardedAdIdAndroid = buildsettings::AD_UNIT_REWARDED;
        // The house ads serve when the mediation provider has nothing ready.
        auto* house = engine::GameObject::Create("PelkAdsController", ads)->AddComponent<PelkAdsController>();
        house->trovAppKey = buildsettings::HOUSE_ADS_APP_KEY;
        house->androidPackageName = buildsettings::APP_IDENTIFIER;
        house->landscapeVideoAdsTemplate = HOUSE_VIDEO_LANDSCAPE;
        house->verticalVideoAdsTemplate = HOUSE_VIDEO_VERTICAL;
        house->landscapeInterstitialAdsTemplate = HOUSE_INTERSTITIAL_LANDSCAPE;
        house->verticalInterstitialAdsTemplate = HOUSE_INTERSTITIAL_VERTICAL;
        ads->AddComponent<AdsController>();
        // The tracking-permission step asks nothing; it only wakes.
        auto* tracking = engine::GameObject::Create("ATTController");
        engine::GameObject::DontDestroyOnLoad(tracking);
        tracking->AddComponent<ATTController>();

        // The store's first deliveries come while the managers start: its silent listener hears them.
        BuildSilentStoreListener();

        auto* pool = engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
        pool->startupPoolMode = StartupPoolMode::OnWake;
        // The flying reward icons: one reward's worth ready, more made as needed.
        pool->startupPools = {{ItemProp::MAX_ICONS, ObjectTemplate{ItemProp::TEMPLATE_NAME}}};

        auto* canvas = OverlayCanvas("SplashCanvas", nullptr, 0);
        canvas->AddComponent<SplashPopup>();
        Panel("Background", canvas, engine::Color(0.36f, 0.72f, 0.86f, 1))
            ->gameObject()
            ->AddComponent<BackgroundHolder>();
        Label("Title", canvas, {0, 120}, 56, {600, 120})->text = "Island Adventure";
        auto* version = Label("VersionText", canvas, {0, -300}, 22);
        version->gameObject()->AddComponent<VersionText>();
        BuildNotice(canvas, clockCanvas);

        auto* gate = canvas->AddComponent<SplashUIController>();
        // Asked from the end: the clock first, then the container.
        gate->playerValidationChecker = {containerObject, clockObject};
    });
}

} // namespace game
