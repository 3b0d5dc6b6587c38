// The client's sample scenes: a canvas with texts and buttons over the sample components.
#include "gameservices/samples/scenes/SampleScenes.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "gameservices/ads/AdInhouseController.h"
#include "gameservices/ads/CustomAdsController.h"
#include "gameservices/ads/views/HouseAdTemplates.h"
#include "gameservices/ads/views/VornAdsEventController.h"
#include "gameservices/ads/views/VornAdsIcon.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/notifications/NotificationManager.h"
#include "gameservices/samples/scenes/BackController.h"
#include "gameservices/samples/scenes/MainSampleController.h"
#include "gameservices/samples/scenes/SampleMediationAdapters.h"
#include "gameservices/samples/scenes/SendNotificationController.h"
#include "gameservices/samples/scenes/TestAdsController.h"
#include "gameservices/samples/scenes/VornSample.h"

#include <functional>

namespace Vorn::Samples {

namespace {

// Builds the sample scenes in code and registers one builder function for each with the engine. A
// builder first makes sure the client exists, then creates a canvas, stacks texts and buttons on
// it by row number and connects them to the sample components. Elements are handed over right
// after a component is added, because its fields must be filled before its Start reads them. Click
// handlers that hold a bare pointer to a component are bound to that component's lifetime.
constexpr float ROW = 70;

engine::GameObject* Canvas(const char* name) {
    auto* go = engine::GameObject::Create(name);
    engine::RectTransform::Of(go);
    go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::CanvasScaler>();
    go->AddComponent<engine::GraphicRaycaster>();
    return go;
}

// Rows from the top of the canvas down.
engine::GameObject* Row(const char* name, engine::GameObject* parent, int row, float width = 900) {
    auto* go = engine::GameObject::Create(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    // Both anchors sit at the middle of the parent's top edge, so positions count from there and a
    // negative y goes down.
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    // Ten units less than the row step: rows 60 high on a step of 70 leave a gap of 10 between
    // neighbours.
    rt.SetSizeDelta({width, ROW - 10});
    // The added half puts a row with a centred pivot in the middle of its slot: row 0 lies at -35,
    // row 1 at -105 and row 12 at -875.
    rt.SetAnchoredPosition({0, -ROW * (static_cast<float>(row) + 0.5f)});
    return go;
}

engine::Text* TextRow(const char* name, engine::GameObject* parent, int row, const char* caption = "") {
    auto* text = Row(name, parent, row)->AddComponent<engine::Text>();
    // An empty caption marks a row that its component fills later through the returned pointer.
    text->text = caption;
    text->fontSize = 26;
    text->alignment = engine::TextAnchor::MiddleLeft;
    return text;
}

engine::Button* ButtonRow(const char* name, engine::GameObject* parent, int row, const char* caption) {
    auto* go = Row(name, parent, row, 420);
    go->AddComponent<engine::Image>()->color = engine::Color(0.25f, 0.45f, 0.7f, 1);
    auto* button = go->AddComponent<engine::Button>();
    auto* label = engine::GameObject::Create("Caption", go);
    auto& rt = engine::RectTransform::Of(label);
    // Anchors at opposite corners with zero offsets stretch the caption over the whole button, so
    // it follows the button's size, here 420 by 60.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->text = caption;
    text->fontSize = 26;
    text->alignment = engine::TextAnchor::MiddleCenter;
    return button;
}

// The client: the first scene that runs makes it, and it survives the others.
void Client() {
    // Each builder calls this, so a later scene finds the existing client and makes no second one.
    if (VornCoreBase::GetInstance()) return;
    engine::GameObject::Create("Vorn")->AddComponent<VornCore>();
}

void Back(engine::GameObject* canvas) {
    // Takes row 0, so a scene that calls this starts its own rows at 1. BackController connects
    // the click in its Start.
    canvas->AddComponent<BackController>()->btnBack = ButtonRow("Back", canvas, 0, "Back");
}

void BuildMain() {
    Client();
    auto* canvas = Canvas("MainSampleCanvas");
    auto* hub = canvas->AddComponent<MainSampleController>();
    // A reference into the hub, so the assignments below fill its own fields and not a copy.
    MainGameUI& ui = hub->gameUI;
    ui.txtLoginStatus = TextRow("LoginStatus", canvas, 0, "Not logged in");
    ui.txtUpdateMessage = TextRow("UpdateMessage", canvas, 1);
    ui.txtDeviceId = TextRow("DeviceId", canvas, 2);
    ui.txtOS = TextRow("OS", canvas, 3);
    ui.txtVersion = TextRow("Version", canvas, 4);
    ui.txtPackageName = TextRow("PackageName", canvas, 5);
    ui.txtSdkVersion = TextRow("SdkVersion", canvas, 6);
    ui.txtIAPRevenue = TextRow("IAPRevenue", canvas, 7);
    ui.txtLog = TextRow("Log", canvas, 8);
    // Row 9 stays empty as a gap between the texts and the buttons.
    ui.btnAdsInhouse = ButtonRow("AdsInhouse", canvas, 10, "Ads Inhouse");
    ui.btnLeaderboard = ButtonRow("Leaderboard", canvas, 11, "Leaderboard");
    ui.btnNotification = ButtonRow("Notification", canvas, 12, "Notification");
    // The hub listens to this component's static events, so neither needs a pointer to the other.
    canvas->AddComponent<NotificationManager>();
}

void BuildAds() {
    Client();
    auto* canvas = Canvas("SampleAdsCanvas");
    Back(canvas);
    auto* sample = canvas->AddComponent<TestAdsController>();
    sample->textTime = TextRow("TotalTime", canvas, 1);
    auto* show = ButtonRow("ShowInterstitial", canvas, 2, "Interstitial");
    show->onClick.AddListener([sample] { sample->ShowInterstitial(); }, sample->Lifetime());
    auto* video = ButtonRow("ShowVideo", canvas, 3, "Rewarded video");
    video->onClick.AddListener([sample] { sample->ShowVideoAds(); }, sample->Lifetime());

    // The router with its house ads and two empty mediation adapters underneath. A router that already
    // survives from an earlier visit keeps its place and this one removes itself.
    auto* routerObject = engine::GameObject::Create("CustomAdsController");
    // The children are made before the router component, so the house ads and both adapters
    // already hang under the object when it is added. Only the house ads are handed over by
    // pointer.
    auto* house =
        engine::GameObject::Create("AdInhouseController", routerObject)->AddComponent<AdInhouseController>();
    engine::GameObject::Create("IronSource", routerObject)->AddComponent<SampleIronSourceAdsController>();
    engine::GameObject::Create("MAX", routerObject)->AddComponent<SampleMAXAdsController>();
    routerObject->AddComponent<Ads::CustomAdsController>()->adInhouseController = house;
    routerObject->AddComponent<VornAdsEventController>();

    auto* iconObject = Row("HouseAdIcon", canvas, 5, 160);
    auto* background = engine::GameObject::Create("Background", iconObject);
    // Taller than its row: centred on row 5 at -385 it reaches from -305 to -465. That is why row
    // 4 is left free; the button in row 3 ends at -275.
    engine::RectTransform::Of(background).SetSizeDelta({160, 160});
    auto* icon = iconObject->AddComponent<Ads::VornAdsIcon>();
    icon->iconBackground = background;
    // The background is both picture and click area: the image and the button share this object.
    icon->adsImage = background->AddComponent<engine::RawImage>();
    background->AddComponent<engine::Button>()->onClick.AddListener([icon] { icon->OnClickAds(); },
                                                                    icon->Lifetime());
}

void BuildLeaderboard() {
    Client();
    auto* canvas = Canvas("LeaderBoardCanvas");
    Back(canvas);
    TextRow("Title", canvas, 1, "Leaderboard");
    // Every client call from one button; ranking events and a stopwatch from the keyboard.
    auto* sample = canvas->AddComponent<VornSample>();
    auto* run = ButtonRow("Sample", canvas, 2, "Sample");
    run->onClick.AddListener([sample] { sample->Sample(); }, sample->Lifetime());
    // Fixed text, so it has to be changed by hand along with the keys of the sample component.
    TextRow("Keys", canvas, 3, "Esc: score  Backspace: events  Return: claims  S/E: stopwatch");
}

void BuildNotification() {
    Client();
    auto* canvas = Canvas("TestNotificationCanvas");
    Back(canvas);
    canvas->AddComponent<SendNotificationController>()->txtId = TextRow("NotificationId", canvas, 1);
}

} // namespace

void SampleScenes::Register() {
    // An engine must already exist, as Current() is used here without asking HasCurrent().
    engine::Engine& engine = engine::Engine::Current();
    // Done here and not in BuildAds, so that it does not run again on each visit to the ads scene.
    Ads::HouseAdTemplates::Register();
    // Only the builder's address is passed, so nothing is built at this point. The hub's buttons
    // load scenes by these same constants, so each builder must stand under the constant its
    // button uses.
    engine.RegisterScene(MAIN, &BuildMain);
    engine.RegisterScene(ADS, &BuildAds);
    engine.RegisterScene(LEADERBOARD, &BuildLeaderboard);
    engine.RegisterScene(NOTIFICATION, &BuildNotification);
}

} // namespace Vorn::Samples
