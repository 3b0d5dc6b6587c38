// The build menu, its cards and its dots, as scene data: plain boxes and labels until pictures exist for
// them.
#include "content/ui/island/BuildMenuInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "ui/framework/ItemIcon.h"
#include "ui/hud/NotiController.h"
#include "ui/panels/buildmenu/AnimalElement.h"
#include "ui/panels/buildmenu/BombElement.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/buildmenu/DecorationElement.h"
#include "ui/panels/buildmenu/EnergyElement.h"
#include "ui/panels/buildmenu/HouseElement.h"
#include "ui/panels/buildmenu/StorageElement.h"
#include "ui/panels/buildmenu/TabAnimal.h"
#include "ui/panels/buildmenu/TabBuilding.h"
#include "ui/panels/buildmenu/TabDecoration.h"
#include "ui/panels/buildmenu/TabEnergy.h"
#include "ui/panels/buildmenu/TabStorage.h"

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

// Builds the build menu, the card templates its tabs use and the notification dots on the HUD. The
// menu builder makes one page and one button per tab; most pages only get a scrolling row and the
// name of a card template, while the energy page builds its cards in place. Card builders share
// one face and then add prices, locks and dots. Inner pieces let touches through, so a tap reaches
// the card's root and the handler there decides what to do. Tab order ties together the names, the
// page types and the menu's group list.
const Color kLock(0, 0, 0, 0.5f);

// These names are used twice, to register the card builders and to tell the tabs which template to
// use; sharing the constants keeps both sides equal.
constexpr const char* kHouseCard = "BuildMenuHouseCard";
constexpr const char* kAnimalCard = "BuildMenuAnimalCard";
constexpr const char* kDecorationCard = "BuildMenuDecorationCard";
constexpr const char* kStorageCard = "BuildMenuStorageCard";
// The pieces inside a card are placed by hand for this size: the name sits at 64 with a height of
// 22, so it ends at 75, the card's top edge. A new size means moving them too.
const Vector2 kCardSize{110, 150};
constexpr ButtonLook kButtons = PlainButtons(20, 10).NoEmptyCaption();

// Starts hidden and lets touches through, so a dot on the corner of a card or button does not
// block it.
GameObject* Dot(GameObject* parent, Vector2 at) {
    auto* dot = Box("Noti", parent, at, {16, 16}, kRed, Touch::PassesThrough);
    dot->SetActive(false);
    return dot;
}

// A horizontal scroll view over the page; the cards line up in its content.
GameObject* CardRow(GameObject* page) {
    // The view is 170 high and centred at -15, so on a page 220 high it reaches from -100 to 70.
    // That leaves the strip above it free for the page's header at 88.
    auto* view = UiObject("ScrollView", page);
    auto& viewRect = engine::RectTransform::Of(view);
    viewRect.SetSizeDelta({500, 170});
    viewRect.SetAnchoredPosition({0, -15});
    auto* scroll = ScrollView(view, Scroll::Across);
    auto* content = UiObject("Content", view);
    auto& contentRect = engine::RectTransform::Of(content);
    // Anchor and pivot sit on the left edge, so the content grows to the right as cards are added
    // and the first card stays at the left.
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({0, kCardSize.y});
    contentRect.SetAnchoredPosition({0, 0});
    auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 10;
    // The row only places the cards and leaves their size alone; otherwise it could stretch or
    // squeeze them to fill the width.
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // Sets the content's width from its cards, which is what gives the view something to scroll.
    // Five cards of 110 with four gaps of 10 need 590 units, more than the view's 500.
    content->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &contentRect;
    return content;
}

// The face every card shares: background, the unlocked background, the picture, the name and the dot.
struct CardFace {
    GameObject* root;
    GameObject* bgUnlock;
    engine::Image* icon;
    engine::Text* name;
    // Card leaves this null. Builders that want a dot make it themselves after the lock overlay,
    // so that it is drawn above the shade.
    GameObject* noti;
};

// Makes the root, adds the element component and returns it through the out pointer, so the caller
// can fill in the fields that differ by type. Only the root is meant to take the tap.
template <class T> CardFace Card(const char* name, GameObject* parent, T** component) {
    auto* root = Box(name, parent, {0, 0}, kCardSize, kCell);
    *component = root->AddComponent<T>();
    auto* bg =
        Box("BgUnlock", root, {0, 0}, {kCardSize.x - 6, kCardSize.y - 6}, kFrame, Touch::PassesThrough);
    auto* icon = BoxImage("Icon", root, {0, 20}, {72, 72}, Color::white(), Touch::PassesThrough);
    auto* label = FitCaption("Name", root, {0, 64}, 16, "", {104, 22});
    return {root, bg, icon, label, nullptr};
}

// Shades the whole card and shows what is required to unlock it. The shade lets touches through,
// so it does not stop a tap by itself; the card's tap handler has to check the lock. It must be
// made after the pieces it should cover.
GameObject* LockOverlay(GameObject* root, engine::Text** required) {
    auto* lock = Box("Lock", root, {0, 0}, kCardSize, kLock, Touch::PassesThrough);
    *required = FitCaption("Required", lock, {0, -54}, 16, "", {104, 22}, Color::white());
    lock->SetActive(false);
    return lock;
}

GameObject* BuildHouseCard(GameObject* parent) {
    HouseElement* card = nullptr;
    const CardFace face = Card<HouseElement>("HouseCard", parent, &card);
    card->bgUnlock = face.bgUnlock;
    card->icon = face.icon;
    card->nameText = face.name;
    engine::Text* required = nullptr;
    card->lockObj = LockOverlay(face.root, &required);
    card->required = required;
    card->newNoti = Dot(face.root, {46, 66});
    Tap<HouseElement>(face.root, card, [](HouseElement& c) {
        // The house card asks its component about the lock, where the animal and decoration cards
        // look at the overlay.
        if (!c.IsLocked()) c.OnClick();
    });
    return face.root;
}

GameObject* BuildAnimalCard(GameObject* parent) {
    AnimalElement* card = nullptr;
    const CardFace face = Card<AnimalElement>("AnimalCard", parent, &card);
    card->bgUnlock = face.bgUnlock;
    card->icon = face.icon;
    card->textName = face.name;
    card->textQuantity = FitCaption("Quantity", face.root, {0, -28}, 16, "", {104, 22});
    auto* price =
        Box("BuyPanel", face.root, {0, -56}, {90, 26}, Color(0.6f, 0.35f, 0.85f, 1), Touch::PassesThrough);
    card->textPrice = FitCaption("Price", price, {0, 0}, 16, "", {86, 24}, Color::white());
    card->buyPanel = price;
    engine::Text* required = nullptr;
    card->lockPanel = LockOverlay(face.root, &required);
    card->required = required;
    card->noti = Dot(face.root, {46, 66});
    // A locked card takes no taps.
    Tap<AnimalElement>(face.root, card, [](AnimalElement& c) {
        // The overlay's active flag serves as the lock state. A card without an overlay counts as
        // unlocked, and so does a new card, because the overlay starts hidden.
        if (c.lockPanel.Get() == nullptr || !c.lockPanel.Get()->activeSelf()) c.SpawnAnimal();
    });
    return face.root;
}

GameObject* BuildDecorationCard(GameObject* parent) {
    DecorationElement* card = nullptr;
    const CardFace face = Card<DecorationElement>("DecorationCard", parent, &card);
    card->bgUnlock = face.bgUnlock;
    card->icon = face.icon;
    card->textName = face.name;
    card->textQuantity = FitCaption("Quantity", face.root, {0, -28}, 16, "", {104, 22});
    // A container without a picture of its own, so that the cost icon and the price can be shown
    // or hidden together.
    auto* unlock = UiObject("UnlockPanel", face.root);
    card->unlockPanel = unlock;
    card->iconCost = BoxImage("IconCost", unlock, {-36, -56}, {24, 24}, Color::white(), Touch::PassesThrough);
    card->textPrice = FitCaption("Price", unlock, {12, -56}, 16, "", {80, 24});
    engine::Text* required = nullptr;
    card->lockPanel = LockOverlay(face.root, &required);
    card->textRequire = required;
    card->noti = Dot(face.root, {46, 66});
    Tap<DecorationElement>(face.root, card, [](DecorationElement& c) {
        if (c.lockPanel.Get() == nullptr || !c.lockPanel.Get()->activeSelf()) c.OnClick();
    });
    return face.root;
}

// The simplest card: it has no lock, price or dot, so its tap goes straight to the element. The
// unlocked background is not handed over and simply stays visible.
GameObject* BuildStorageCard(GameObject* parent) {
    StorageElement* card = nullptr;
    const CardFace face = Card<StorageElement>("StorageCard", parent, &card);
    card->icon = face.icon;
    card->textName = face.name;
    card->textQuantity = FitCaption("Quantity", face.root, {0, -40}, 18, "", {104, 24});
    Tap<StorageElement>(face.root, card, [](StorageElement& c) { c.OnClick(); });
    return face.root;
}

// The row places its cards in the order they are made here: free energy, the ad card, three energy
// packs, two bombs. Their own positions of {0, 0} are replaced by the layout.
void BuildEnergyPage(GameObject* page) {
    auto* tab = page->AddComponent<TabEnergy>();
    auto* content = CardRow(page);
    auto* free = Button<TabEnergy>(
        "FreeEnergy", "", content, {0, 0}, kCardSize, kGreen, tab,
        [](TabEnergy& t) { t.OnClickFreeEnergy(); }, kButtons);
    FitCaption("Title", free, {0, 50}, 18, GameUtils::GetTranslateText("Free energy"), {104, 24},
               Color::white());
    tab->textFreeEnergy = FitCaption("Amount", free, {0, 0}, 26, "", {104, 36}, Color::white());
    tab->freeEnergyBtn = free;
    // The free card and the ad card start hidden. TabEnergy holds both and can show them; the row
    // lays out only active cards, so the others close up meanwhile.
    free->SetActive(false);
    auto* ads = Button<TabEnergy>(
        "AdsEnergy", "", content, {0, 0}, kCardSize, Color(0.3f, 0.5f, 0.8f, 1), tab,
        [](TabEnergy& t) { t.OnClickWatchAds(); }, kButtons);
    FitCaption("Title", ads, {0, 50}, 18, GameUtils::GetTranslateText("Watch ad"), {104, 24}, Color::white());
    tab->textAdsBuyEnergy = FitCaption("Amount", ads, {0, 0}, 26, "", {104, 36}, Color::white());
    tab->textAdsRemain = FitCaption("Remain", ads, {0, -50}, 14, "", {104, 22}, Color::white());
    tab->adsBuyEnergyBtn = ads;
    ads->SetActive(false);
    for (const char* id : {"ep_01", "ep_02", "ep_03"}) {
        auto* card = Box(id, content, {0, 0}, kCardSize, kCell);
        auto* element = card->AddComponent<EnergyElement>();
        element->id = id;
        auto* icon = BoxImage("Icon", card, {0, 28}, {56, 56}, Color::white(), Touch::PassesThrough);
        LoadIcon(icon, DataWrapperItem::ENERGY, element);
        element->icon = icon;
        element->textQuantity = FitCaption("Quantity", card, {0, -16}, 24, "", {104, 30});
        auto* price =
            Box("Price", card, {0, -50}, {90, 26}, Color(0.6f, 0.35f, 0.85f, 1), Touch::PassesThrough);
        element->textPrice = FitCaption("Text", price, {0, 0}, 16, "", {86, 24}, Color::white());
        Tap<EnergyElement>(card, element, [](EnergyElement& e) { e.OnClick(); });
    }
    for (const char* id : {"bomb_1", "bomb_2"}) {
        auto* card = Box(id, content, {0, 0}, kCardSize, kCell);
        auto* element = card->AddComponent<BombElement>();
        element->id = id;
        element->textName = FitCaption("Name", card, {0, 50}, 16, "", {104, 24});
        Box("Icon", card, {0, 5}, {60, 60}, Color(0.3f, 0.3f, 0.35f, 1), Touch::PassesThrough);
        auto* price =
            Box("PanelPrice", card, {0, -50}, {90, 26}, Color(0.6f, 0.35f, 0.85f, 1), Touch::PassesThrough);
        element->textPrice = FitCaption("Text", price, {0, 0}, 16, "", {86, 24}, Color::white());
        element->panelPrice = price;
        // Lies in the same place as the price panel and has the same size. It is made second, so
        // it covers the price while both are active; BombElement gets both to switch between them.
        auto* quantity = Box("PanelQuantity", card, {0, -50}, {90, 26}, kFrameEdge, Touch::PassesThrough);
        element->textQuantity = FitCaption("Text", quantity, {0, 0}, 16, "", {86, 24}, Color::white());
        element->panelQuantity = quantity;
        Tap<BombElement>(card, element, [](BombElement& e) { e.OnClick(); });
    }
}

// Adds the menu component to the root first, because the listeners and buttons below need it, then
// makes the sliding panel and, in one pass per tab, a page, its button and its group entry.
GameObject* BuildBuildingMenu(GameObject* parent) {
    auto* root = FullScreen("BuildingUI", parent);
    auto* menu = root->AddComponent<BuildingUI>();
    // The menu slides up from below the screen to its place above the HUD's bottom bar.
    auto* dock = UiObject("Dock", root);
    auto& dockRect = engine::RectTransform::Of(dock);
    dockRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    dockRect.SetSizeDelta({540, 300});
    dockRect.SetAnchoredPosition({0, 260});
    // Starts 300 units, its own height, below its place in the dock. At offset zero it fills the
    // dock exactly, so the slide only has to bring this offset to zero.
    auto* all = Box("All", dock, {0, -300}, {540, 300}, kFrameEdge);
    menu->all = all;
    // The finger over the menu keeps the map still.
    engine::WeakRef<BuildingUI> weak(menu);
    auto* trigger = all->AddComponent<engine::EventTrigger>();
    trigger->AddListener(
        engine::EventTriggerType::PointerEnter,
        [weak](engine::PointerEventData&) {
            if (BuildingUI* m = weak.Get()) m->OnPointerEnter();
        },
        menu->Lifetime());
    trigger->AddListener(
        engine::EventTriggerType::PointerExit,
        [weak](engine::PointerEventData&) {
            if (BuildingUI* m = weak.Get()) m->OnPointerExit();
        },
        menu->Lifetime());
    // The index picks the name, the page type and the button's place, and is passed to Tab on a
    // tap. Groups are appended in the same order, so uiGroups[i] belongs to tab i.
    for (int i = 0; i < BuildingUI::TAB_COUNT; ++i) {
        const char* name = BuildingUI::TAB_NAMES[static_cast<std::size_t>(i)];
        BuildingUI::BuildingUIGroup group;
        auto* page = Box(name, all, {0, -30}, {520, 220}, kFrame, Touch::PassesThrough);
        switch (i) {
        case BuildingUI::TAB_BUILDING: {
            auto* tab = page->AddComponent<TabBuilding>();
            tab->houseUITemplate = ObjectTemplate{kHouseCard};
            tab->elementHolder = CardRow(page);
            // Made after the card row so that it is drawn over the cards.
            auto* hand =
                Box("HandTut", page, {0, 0}, {40, 40}, Color(1, 0.85f, 0.2f, 1), Touch::PassesThrough);
            hand->SetActive(false);
            tab->handTut = hand;
            break;
        }
        case BuildingUI::TAB_ANIMAL: {
            auto* tab = page->AddComponent<TabAnimal>();
            tab->animalUITemplate = ObjectTemplate{kAnimalCard};
            tab->elementHolder = CardRow(page);
            break;
        }
        case BuildingUI::TAB_ENERGY:
            BuildEnergyPage(page);
            break;
        case BuildingUI::TAB_BUY_DECOR: {
            auto* tab = page->AddComponent<TabDecoration>();
            tab->decorationUITemplate = ObjectTemplate{kDecorationCard};
            tab->elementHolder = CardRow(page);
            break;
        }
        // An index without a case of its own gets the storage page, so a new tab needs its case
        // above.
        default: {
            auto* tab = page->AddComponent<TabStorage>();
            tab->storageUITemplate = ObjectTemplate{kStorageCard};
            tab->elementHolder = CardRow(page);
            break;
        }
        }
        page->SetActive(false);
        group.tab = page;
        const std::string caption = GameUtils::GetTranslateText(name);
        auto* button = Button<BuildingUI>(
            name, caption, all, {-212.0f + 106.0f * static_cast<float>(i), 115}, {100, 44}, kGreen, menu,
            [i](BuildingUI& m) { m.Tab(i); }, kButtons);
        // The same object fills both fields, so moving or hiding one affects the other as well.
        group.button = button;
        group.layoutTab = button;
        // The text label stands in the icon field, so whatever is done to the icon happens to the
        // caption.
        group.icon = button->FindChild("Caption");
        // The header is a child of the page and not of the menu, so it appears and goes with its
        // tab.
        group.header = FitCaption("Header", page, {0, 88}, 24, caption, {300, 32})->gameObject();
        group.noti = Dot(button, {44, 16});
        menu->uiGroups.push_back(group);
    }
    Button<BuildingUI>(
        "ButtonClose", "X", all, {240, 170}, {48, 48}, kRed, menu, [](BuildingUI& m) { m.Close(); },
        kButtons);
    return root;
}

} // namespace

// The menu and its four card templates belong together: the tabs refer to the cards by name, so
// the cards must be registered before a tab creates one.
void RegisterBuildMenuTemplates() {
    auto& engine = engine::Engine::Current();
    engine.RegisterTemplate("BuildingUI", BuildBuildingMenu);
    engine.RegisterTemplate(kHouseCard, BuildHouseCard);
    engine.RegisterTemplate(kAnimalCard, BuildAnimalCard);
    engine.RegisterTemplate(kDecorationCard, BuildDecorationCard);
    engine.RegisterTemplate(kStorageCard, BuildStorageCard);
}

// Unlike the builders above, this works on a HUD that already exists and finds its places by child
// names, so it must run after those children are made. The controller is added in any case; when a
// child is not found, its dot is not made and the matching field keeps its initial value.
void BuildBuildMenuDots(GameObject* hudCanvas) {
    auto* dots = hudCanvas->AddComponent<NotiController>();
    if (GameObject* build = hudCanvas->FindChild("PanelBot")
                                ? hudCanvas->FindChild("PanelBot")->FindChild("BuildIcon")
                                : nullptr)
        dots->noti = Dot(build, {34, 34});
    if (GameObject* top = hudCanvas->FindChild("PanelTop"))
        if (GameObject* setting = top->FindChild("BtnSetting")) dots->loginNoti = Dot(setting, {26, 20});
}

} // namespace game
