// The trade boat panel with its cards, marks, boxes and popups, the wait popup, and the order sources on
// the islands: plain boxes and labels where no pictures exist for them.
#include "content/ui/island/OrderInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/RewardPopupInterface.h"
#include "core/input/MouseEventSender.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "progression/orders/OrderSourceObject.h"
#include "progression/orders/PopupInfo.h"
#include "progression/orders/RequestTrade.h"
#include "progression/orders/TradeBoatUI.h"
#include "progression/orders/TradeBoatWaitUI.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftInfo.h"

#include <functional>
#include <string>
#include <utility>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the trade boat panel, the popup for when the boat is away, and the boat that stands on
// the map. The two popups are registered as templates and listed for the popup holder under the
// same names, while the boat is placed directly on the island's grid. A tap on the moored boat
// shows the panel, and a tap on its away look goes to the source object. One source id ties
// together the panel, the source object and the ids of the reward boxes. Builders wire each
// controller to its parts and leave the popups hidden.
constexpr const char* kTradeBoat = "TradeBoatUI";
constexpr const char* kTradeBoatWait = "TradeBoatWaitUI";
// Shared by the panel, the map object and the prefix of the reward ids. Giving one of them a
// different id would break the link between the boat on the map and its orders.
constexpr const char* kSourceId = "os_1";

const Color kDim(0, 0, 0, 0.6f);
const Color kBlue(0.25f, 0.5f, 0.8f, 1);
const Color kGold(0.9f, 0.72f, 0.2f, 1);

constexpr ButtonLook kButtons = PlainButtons(20, 0).CaptionOverAll().NoEmptyCaption();

// One order card: the order face (icon, amounts, Give or gem button, swap) and the locked face.
RequestTrade* BuildCard(GameObject* parent, int index, Vector2 at) {
    // The card has two faces of equal size on the same spot. The order face starts visible and the
    // locked face hidden, and the card holds references to both so that it can swap them.
    GameObject* root =
        Box(("RequestTrade_" + std::to_string(index)).c_str(), parent, at, {118, 300}, kFrameEdge);
    auto* card = root->AddComponent<RequestTrade>();
    card->requestIndex = index;

    // The whole face is a button that calls View. Give, gem and swap are its children, built later
    // and lying above it, so each of them gets the taps on its own area.
    GameObject* face = Button<RequestTrade>(
        "ActivePanel", "", root, {0, 0}, {110, 292}, kCell, card, [](RequestTrade& c) { c.View(); },
        kButtons);
    card->activePanel = face;
    card->icon = BoxImage("Icon", face, {0, 80}, {72, 72}, Color::white());
    card->textQuantity = Caption("Quantity", face, {0, 22}, 20, "", {110, 30});
    card->btnGive = Button<RequestTrade>(
        "BtnGive", "Give", face, {0, -50}, {100, 46}, kGreen, card, [](RequestTrade& c) { c.OnClickGive(); },
        kButtons);
    // The gem button has the same place and size as Give and covers it when both are active, so
    // the card is meant to show one of them at a time.
    GameObject* gem = Button<RequestTrade>(
        "BtnGem", "", face, {0, -50}, {100, 46}, kBlue, card, [](RequestTrade& c) { c.OnClickUseGem(); },
        kButtons);
    card->textGem = Caption("TextGem", gem, {-14, 0}, 22, "", {60, 40}, Color::white());
    engine::Image* gemIcon = BoxImage("IconGem", gem, {28, 0}, {28, 28}, Color::white());
    gemIcon->sprite = engine::SpriteLibrary::Current().Load("UI/hud_gem.png");
    // The icon lies on the button, so it must let the tap through to it.
    gemIcon->raycastTarget = false;
    card->btnGem = gem;
    card->btnRefresh = Button<RequestTrade>(
        "BtnRefresh", "Swap", face, {0, -110}, {100, 38}, kFrameEdge, card,
        [](RequestTrade& c) { c.OnClickRefresh(); }, kButtons);

    // Holds the remaining time and the ad button. It fills the same 110 by 292 area as the order
    // face.
    GameObject* locked = Box("RefreshPanel", root, {0, 0}, {110, 292}, kCell);
    card->refreshPanel = locked;
    card->textTimeRefresh = Caption("TextTimeRefresh", locked, {0, 50}, 18, "", {110, 90});
    Button<RequestTrade>(
        "BtnWatchAds", "Ad: now", locked, {0, -60}, {100, 46}, kGold, card,
        [](RequestTrade& c) { c.OnClickWatchAds(); }, kButtons);
    locked->SetActive(false);
    return card;
}

// The panel is passed in for its lifetime alone: the Find listener is registered with it, while
// the weak reference guards against the info box itself being gone.
PopupInfo* BuildPopupInfo(GameObject* frame, TradeBoatUI* panel) {
    GameObject* go = Box("PopupInfo", frame, {0, 110}, {300, 120}, kFrame);
    // The box reaches down to y -60, so this strip, 4 high and centred at -62, sits just below it
    // as a border.
    Box("Edge", go, {0, -62}, {300, 4}, kFrameEdge);
    auto* info = go->AddComponent<PopupInfo>();
    info->nameText = Caption("Name", go, {-40, 30}, 24, "", {200, 36});
    info->description = Caption("Description", go, {-40, -18}, 16, "", {200, 60});
    engine::WeakRef<PopupInfo> weak(info);
    GameObject* find = Box("IconFind", go, {105, 0}, {70, 50}, kGreen);
    find->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (PopupInfo* live = weak.Get()) live->Find();
        },
        panel->Lifetime());
    Caption("Caption", find, {0, 0}, 20, "Find", {70, 50}, Color::white());
    // This is the whole button, caption included, so hiding it removes the Find choice along with
    // its label.
    info->iconFind = find;
    go->SetActive(false);
    return info;
}

// Children made later lie above earlier ones, and this builder relies on that: first the frame
// with trader, marks and boxes, then the two pages, then the info boxes, and the reward popup last
// under the root. Keep that order when adding parts.
GameObject* BuildTradeBoat(GameObject* parent) {
    GameObject* root = FullScreen(kTradeBoat, parent);
    root->AddComponent<engine::Image>()->color = kDim;
    auto* panel = root->AddComponent<TradeBoatUI>();
    panel->sourceId = kSourceId;
    GameObject* frame = Box("Popup", root, {0, 0}, {520, 780}, kFrameEdge);
    Box("Face", frame, {0, 0}, {508, 768}, kFrame);
    panel->popup = frame;
    Caption("Title", frame, {0, 350}, 34, "Trade boat", {360, 50});
    Button<TradeBoatUI>(
        "ButtonClose", "X", frame, {225, 350}, {56, 56}, kRed, panel, [](TradeBoatUI& p) { p.Close(); },
        kButtons);

    // The trader.
    GameObject* trader = Box("Trader", frame, {-185, 250}, {110, 110}, Color(1, 1, 1, 0));
    auto* skeleton = trader->AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonName = "trader";
    skeleton->startingAnimation = "idle";
    skeleton->startingLoop = true;
    panel->skeletonChar = trader->AddComponent<UISkeletonAnimationController>();
    // The trader's own box is fully clear, so body and head are the plain shapes that give it a
    // visible form. They are decoration and take no taps.
    BoxImage("Body", trader, {0, -10}, {70, 80}, Color(0.35f, 0.55f, 0.75f, 1))->raycastTarget = false;
    BoxImage("Head", trader, {0, 42}, {46, 46}, Color(0.95f, 0.8f, 0.65f, 1))->raycastTarget = false;

    // The ten marks and the four boxes over the 4th, 6th, 8th and 10th.
    panel->requestCountDone = engine::SpriteLibrary::Current().Load("UI/button_green.png");
    // Both pictures are loaded once and kept on the panel, so a mark can change its state by
    // swapping its sprite. All marks start as not done.
    panel->requestCountNotDone = engine::SpriteLibrary::Current().Load("UI/bar_back.png");
    for (int i = 0; i < TradeBoatUI::BATCH_SIZE; ++i) {
        // Marks are 28 wide and 32 apart, leaving gaps of 4. Mark 0 is at x -70 and mark 9 at x
        // 218, with its right edge at 232, inside the frame's half width of 260.
        const float x = -70.0f + 32.0f * static_cast<float>(i);
        engine::Image* mark =
            BoxImage(("Mark_" + std::to_string(i)).c_str(), frame, {x, 200}, {28, 18}, Color::white());
        mark->sprite = panel->requestCountNotDone;
        panel->requestCountImages.emplace_back(mark);
    }
    for (int k = 0; k < TradeBoatUI::REWARD_BOXES; ++k) {
        // This is the zero-based index of the mark below the box, and the number in the reward id
        // is one higher. For k = 0 the box is over mark 3 at x 26 with id "os_1_4"; for k = 3 it
        // is over mark 9 at x 218 with id "os_1_10". The index, the position and the id must
        // change together.
        const int mark = 3 + 2 * k;
        const float x = -70.0f + 32.0f * static_cast<float>(mark);
        const std::string rewardId = std::string(kSourceId) + "_" + std::to_string(4 + 2 * k);
        GameObject* box = Box(("RewardBox_" + std::to_string(k)).c_str(), frame, {x, 240}, {40, 40},
                              Color(0.62f, 0.42f, 0.22f, 1));
        BoxImage("Lid", box, {0, 12}, {44, 14}, kGold)->raycastTarget = false;
        engine::WeakRef<TradeBoatUI> weak(panel);
        engine::WeakRef<GameObject> button(box);
        // The id is captured by value because the string ends with this pass of the loop, while
        // the listener runs much later.
        box->AddComponent<engine::Button>()->onClick.AddListener(
            [weak, button, rewardId] {
                TradeBoatUI* live = weak.Get();
                if (live == nullptr) return;
                // One tap makes two calls: the first overload learns which reward is meant, the
                // second which box object was tapped. The second argument comes from a weak
                // reference and is null if the box is gone.
                live->OnClickGiftBox(rewardId);
                live->OnClickGiftBox(button.Get());
            },
            panel->Lifetime());
        panel->imageRewardBoxes.emplace_back(box);
    }

    // The page of the cards, and the page once all ten are delivered.
    GameObject* active = UiObject("PanelActive", frame);
    // The title, trader, marks and boxes hang on the frame, not on a page, so they stay in view
    // whichever page is shown.
    panel->panelActive = active;
    Caption("NextBoat", active, {60, 150}, 18, "New orders in", {200, 28});
    panel->textTimeReset = Caption("TextTimeReset", active, {60, 124}, 22, "", {200, 30});
    // The cards stand at x -186, -62, 62 and 186, evenly about the middle, with gaps of 6 between
    // their widths of 118. The loop index becomes the card's requestIndex and equals its place in
    // requestTrades.
    for (int k = 0; k < 4; ++k)
        panel->requestTrades.emplace_back(
            BuildCard(active, k, {-186.0f + 124.0f * static_cast<float>(k), -150}));
    GameObject* complete = UiObject("PanelComplete", frame);
    panel->panelComplete = complete;
    Caption("AllDone", complete, {0, 0}, 28, "All orders delivered!", {440, 50});
    Caption("Back", complete, {0, -50}, 20, "The boat comes back in", {440, 30});
    panel->textTimeResetComplete = Caption("TextTimeResetComplete", complete, {0, -86}, 26, "", {300, 40});
    // The order page is thus the one that shows first. Each page has its own countdown label, so
    // both references stay valid when the pages are swapped.
    complete->SetActive(false);

    // This box and the reward preview come after both pages so that they lie over the cards and
    // labels.
    panel->popupInfo = BuildPopupInfo(frame, panel);
    panel->popupGiftInfo = BuildPopupGiftInfo(frame, 4);
    panel->passiveTutTemplate = "PassiveTutBuild";
    // Above everything of the panel: a tap anywhere claims the box.
    panel->popupGift = BuildPopupGift(root, false);
    // Hiding the root leaves the children's own states alone, so the panel appears with the order
    // page on and its popups off.
    root->SetActive(false);
    return root;
}

// A small popup with two ways out, each going to its own handler: the cross to OnClickClose and
// the gem button to OnClickEnd.
GameObject* BuildTradeBoatWait(GameObject* parent) {
    GameObject* root = FullScreen(kTradeBoatWait, parent);
    root->AddComponent<engine::Image>()->color = kDim;
    auto* popup = root->AddComponent<TradeBoatWaitUI>();
    GameObject* frame = Box("Popup", root, {0, 0}, {440, 320}, kFrameEdge);
    Box("Face", frame, {0, 0}, {428, 308}, kFrame);
    popup->popup = frame;
    Caption("Title", frame, {0, 110}, 30, "The boat is away", {360, 50});
    Caption("Text", frame, {0, 50}, 20, "Bring it back now?", {360, 40});
    Button<TradeBoatWaitUI>(
        "ButtonClose", "X", frame, {185, 125}, {50, 50}, kRed, popup,
        [](TradeBoatWaitUI& p) { p.OnClickClose(); }, kButtons);
    GameObject* pay = Button<TradeBoatWaitUI>(
        "ButtonEnd", "", frame, {0, -60}, {200, 70}, kBlue, popup, [](TradeBoatWaitUI& p) { p.OnClickEnd(); },
        kButtons);
    // The price starts empty and is reached through this reference, so the amount is not fixed in
    // the scene data.
    popup->textGem = Caption("TextGem", pay, {-20, 0}, 30, "", {100, 60}, Color::white());
    engine::Image* gemIcon = BoxImage("IconGem", pay, {45, 0}, {40, 40}, Color::white());
    gemIcon->sprite = engine::SpriteLibrary::Current().Load("UI/hud_gem.png");
    gemIcon->raycastTarget = false;
    root->SetActive(false);
    return root;
}

// A look of a source: its picture standing on the cell, and the touch shape its tap comes through.
GameObject* SourceLook(const char* name, GameObject* root, const std::string& address,
                       std::function<void()> onTap) {
    GameObject* look = GameObject::Create(name, root);
    auto* picture = GameObject::Create("Sprite", look);
    // The picture is raised by 0.9 and the touch shape below has the same offset. The shape is 1.8
    // high and so runs from 0 to 1.8, which puts the foot of the look at its origin.
    picture->transform().localPosition = {0, 0.9f, 0};
    picture->transform().localScale = {1.6f, 1.6f, 1};
    auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::SpriteLibrary::Current().Load(address);
    renderer->sortingLayerName = "Midground";
    auto* shape = look->AddComponent<engine::BoxCollider2D>();
    shape->SetSize({1.8f, 1.8f});
    shape->SetOffset({0, 0.9f});
    // The sender sits on the same object as the collider, not on the picture, since the touch
    // shape is what receives the tap.
    look->AddComponent<MouseEventSender>()->onMouseUpAsButton = std::move(onTap);
    return look;
}

} // namespace

void RegisterOrderInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(kTradeBoat, BuildTradeBoat);
    engine.RegisterTemplate(kTradeBoatWait, BuildTradeBoatWait);
}

// The names must be the ones registered above, as they are the link between a popup type and its
// builder.
std::vector<PopupTemplate> OrderPopups() {
    return {TradeBoatUI::TemplateOf(kTradeBoat), TradeBoatWaitUI::TemplateOf(kTradeBoatWait)};
}

// Any other island, or a missing grid, returns before an object is made. On island 1 the boat gets
// two looks under one root, present and away, each with its own tap action.
void BuildOrderSources(int mapId, GameObject* grid) {
    // The trade boat moors in the water off the south-west shore of island 1, in sight of the starting
    // view, and comes with the player's level 3.
    if (mapId != 1 || grid == nullptr) return;
    GameObject* root = GameObject::Create("OrderSource_os_1", grid);
    root->transform().SetPosition({-2.5f, 0.3f, 0});
    // Drawn as one piece among the map objects, by its foot.
    root->AddComponent<engine::SortingGroup>()->sortingLayerName = "Midground";
    auto* source = root->AddComponent<OrderSourceObject>();
    source->id = kSourceId;
    source->unlockLevel = 3;
    source->animator = root->AddComponent<engine::Animator>();
    // Showing the panel goes through a static call and needs no reference to this source. The away
    // look below calls the source object itself and therefore holds it weakly.
    source->sourceObject = SourceLook("Source", root, "Gameplay/os_1.png", [] { TradeBoatUI::ShowStatic(); });
    engine::WeakRef<OrderSourceObject> weak(source);
    GameObject* away = SourceLook("SourceInactive", root, "Gameplay/os_1_away.png", [weak] {
        if (OrderSourceObject* live = weak.Get()) live->OnClickInactiveSource();
    });
    source->sourceInactiveObject = away;
    // The countdown is a child of the away look, so it appears and vanishes with it and needs no
    // switching of its own.
    source->textCountDown =
        WorldText("TextCountDown", away, {0, 2.3f}, 26, {220, 40}, Color(1, 0.97f, 0.85f, 1));
    // The tick hangs on the present look, so it can be seen just while that look is shown, even
    // when it is switched on itself.
    GameObject* tick = GameObject::Create("Tick", source->sourceObject.Get());
    tick->transform().localPosition = {-0.75f, 1.9f, 0};
    tick->transform().localScale = {0.6f, 0.6f, 1};
    auto* tickPicture = tick->AddComponent<engine::SpriteRenderer>();
    tickPicture->sprite = engine::SpriteLibrary::Current().Load("UI/button_green.png");
    tickPicture->sortingLayerName = "Foreground";
    tick->SetActive(false);
    source->tickIcon = tick;
    // Both looks start hidden, so the boat is neither seen nor tapped until the source object
    // turns one of them on.
    source->sourceObject.Get()->SetActive(false);
    away->SetActive(false);
}

} // namespace game
