// The panels other parts of the game open: the missing-resource popups (prices, all-or-nothing purchase,
// the shortfall path), the production panels' close guard, the build menu's tabs, the storage popup, and
// the HUD's paths into them.
#include "InterfaceFixture.h"
#include "core/input/TouchInputHelper.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/AchievementState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/input/InputSimulator.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/buildmenu/TabBuilding.h"
#include "ui/panels/inventory/InfoInventory.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "ui/panels/inventory/TabInventory.h"
#include "ui/panels/production/CraftingUI.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "ui/panels/shortfall/ResourceMissingSingle.h"

using namespace game;

namespace {

// Builds small versions of the popups in code, opens them directly or through the HUD, calls their
// button handlers and checks gems, items, texts, active flags and recorded messages. The base
// fixture sets up sheets, templates and the island in that order; a derived one adds touch input
// and an open storage popup for the press-and-hold exchange. Popups are reused between calls
// within a test, so state left by an earlier Show or Init is part of what is checked. Closing
// takes time or frames, which is why many checks wait first.
engine::GameObject* Child(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Child(name, parent)->AddComponent<engine::Text>();
}

// The names registered here must match the TemplateOf strings in the PanelsTest constructor. Hint
// and Cell are not loaded there: the popups reach them through their own template fields.
// References are assigned by hand, so a popup that starts using another field needs it wired here
// as well.
void RegisterTemplates(engine::Engine& engine) {
    engine.RegisterTemplate("ResourceMissingSingle", [](engine::GameObject* parent) {
        auto* root = Child("ResourceMissingSingle", parent);
        auto* popup = root->AddComponent<ResourceMissingSingle>();
        popup->popup = Child("Popup", root);
        popup->textTitle = TextOn("Title", root);
        popup->textDescription = TextOn("Description", root);
        popup->textAmount = TextOn("Amount", root);
        popup->textPrice = TextOn("Price", root);
        return root;
    });
    engine.RegisterTemplate("ResourceMissingMultiple", [](engine::GameObject* parent) {
        auto* root = Child("ResourceMissingMultiple", parent);
        auto* popup = root->AddComponent<ResourceMissingMultiple>();
        popup->popup = Child("Popup", root);
        popup->textGem = TextOn("Gem", root);
        // Two rows set the limit that the test with three missing items runs into.
        for (int i = 0; i < 2; ++i) {
            auto* row = Child("Row", root)->AddComponent<ResourceMissingElement>();
            row->textAmount = TextOn("Amount", row->gameObject());
            row->btnFind = Child("Find", row->gameObject());
            popup->elements.emplace_back(row);
        }
        popup->passiveTutTemplate = "Hint";
        return root;
    });
    engine.RegisterTemplate("Hint", [](engine::GameObject* parent) { return Child("Hint", parent); });
    engine.RegisterTemplate("CraftingUI", [](engine::GameObject* parent) {
        auto* root = Child("CraftingUI", parent);
        root->AddComponent<CraftingUI>()->popup = Child("Popup", root);
        return root;
    });
    engine.RegisterTemplate("BuildingUI", [](engine::GameObject* parent) {
        auto* root = Child("BuildingUI", parent);
        auto* menu = root->AddComponent<BuildingUI>();
        menu->all = Child("All", root);
        // One group for each tab, in tab order, because the tests index uiGroups by tab number.
        for (int i = 0; i < BuildingUI::TAB_COUNT; ++i) {
            BuildingUI::BuildingUIGroup group;
            group.tab = Child("Page", root);
            group.icon = Child("Icon", root);
            group.layoutTab = Child("Layout", root);
            group.header = Child("Header", root);
            group.button = Child("Button", root);
            group.noti = Child("Noti", root);
            menu->uiGroups.push_back(group);
        }
        // The first page alone gets a TabBuilding and a hand, so the hand test has to use group 0.
        menu->uiGroups[0].tab.Get()->AddComponent<TabBuilding>()->handTut = Child("Hand", root);
        return root;
    });
    engine.RegisterTemplate("Cell", [](engine::GameObject* parent) {
        auto* cell = Child("Cell", parent)->AddComponent<EleInventoryUI>();
        // The image sits on the cell's own object. Its material is what the tests read to tell a
        // grey, locked cell from a normal one.
        cell->icon = cell->gameObject()->AddComponent<engine::Image>();
        cell->text = TextOn("Count", cell->gameObject());
        return cell->gameObject();
    });
    engine.RegisterTemplate("InventoryUI", [](engine::GameObject* parent) {
        auto* root = Child("InventoryUI", parent);
        auto* popup = root->AddComponent<InventoryUI>();
        popup->popup = Child("Popup", root);
        popup->textQuantity = TextOn("Quantity", root);
        auto* materials = Child("Materials", root);
        // The two tabs have different types, but the tests fetch both through their common base
        // TabInventory.
        auto* tab = materials->AddComponent<TabResourceInventory>();
        tab->elementHolder = Child("Holder", materials);
        tab->eleStorageTemplate = ObjectTemplate{"Cell"};
        auto* tools = Child("Tools", root);
        auto* toolTab = tools->AddComponent<TabToolInventory>();
        toolTab->elementHolder = Child("Holder", tools);
        toolTab->eleStorageTemplate = ObjectTemplate{"Cell"};
        // Materials are index 0 and tools index 1; the icons must follow the same order.
        popup->tab = {materials, tools};
        popup->icon = {Child("IconMaterials", root), Child("IconTools", root)};
        auto* info = Child("Info", root)->AddComponent<InfoInventory>();
        info->popup = Child("Box", info->gameObject());
        info->textQuantity = TextOn("Quantity", info->gameObject());
        info->textLock = TextOn("Lock", info->gameObject());
        info->exchangePanel = Child("Exchange", info->gameObject());
        info->buttonExchangeExp = info->exchangePanel.Get()->AddComponent<engine::Image>();
        // The button needs an area for a touch to hit: the press at kOnButton has to land inside
        // it and the one at {5, 5} outside.
        engine::RectTransform::Of(info->exchangePanel.Get()).SetSizeDelta({100, 100}); // mid-screen
        info->buttonFind = Child("Find", info->gameObject());
        return root;
    });
}

class PanelsTest : public testsupport::InterfaceFixture {
protected:
    PanelsTest() {
        // Fractional prices make rounding visible: 0.4 x 3 is 1.2 and 0.3 x 1 is 0.3. m_05 is the
        // material that starts out locked, and m_01 has the experience value for the exchange
        // tests.
        sheets["ConfigMaterials"] = R"([{"id":"m_01","unlockLevel":1,"gemPerOne":0.4,"toExp":3},
            {"id":"m_02","unlockLevel":1,"gemPerOne":0.3},{"id":"m_05","unlockLevel":3,"gemPerOne":1}])";
        // t_20 stands first in the sheet although it unlocks last, so that sorting by unlock level
        // can be told from sheet order.
        sheets["ConfigTools"] = R"([{"id":"t_20","unlockLevel":5,"hideIfLock":true},
            {"id":"t_01","unlockLevel":1},{"id":"t_03","unlockLevel":2}])";
        RegisterTemplates(engine);
        Boot();
        LoadIsland({ResourceMissingSingle::TemplateOf("ResourceMissingSingle"),
                    ResourceMissingMultiple::TemplateOf("ResourceMissingMultiple"),
                    CraftingUI::TemplateOf("CraftingUI"), BuildingUI::TemplateOf("BuildingUI"),
                    InventoryUI::TemplateOf("InventoryUI")});
        Listen(ZelMessageType::OnStartCrafting);
        Listen(ZelMessageType::OnShowTab);
    }

    // Returns -1 when there is no counter, to keep that apart from a count of zero. The check on
    // before + 3 therefore holds only if the counter exists before the purchase.
    static int Crafted(const std::string& id) {
        AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id);
        return counter ? counter->count : -1;
    }
};

TEST_F(PanelsTest, TheSinglePopupChargesTheCeilingOfItsShownPrice) {
    ResourceMissingSingle* popup = ResourceMissingSingle::Instance();
    ASSERT_NE(popup, nullptr);
    int ran = 0;
    popup->Show("m_01", 3, [&] { ++ran; });
    EXPECT_EQ(popup->price(), 2) << "ceil(0.4 x 3)";
    EXPECT_EQ(popup->textPrice.Get()->text, "2");
    EXPECT_EQ(popup->textAmount.Get()->text, "x3");
    EXPECT_TRUE(popup->gameObject()->activeSelf());

    // One gem below the price of 2, the nearest amount that must be refused.
    DataWrapperItem::SetGem(1);
    popup->OnClickBuy();
    EXPECT_EQ(DataWrapperItem::Gem(), 1) << "too few gems buy nothing";
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0);
    EXPECT_EQ(ran, 0);

    DataWrapperItem::SetGem(2);
    // The counter is compared with its earlier value, so the test does not depend on where it
    // starts.
    const int before = Crafted("m_01");
    popup->OnClickBuy();
    EXPECT_EQ(DataWrapperItem::Gem(), 0) << "exactly enough gems buy";
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    EXPECT_EQ(Crafted("m_01"), before + 3);
    EXPECT_EQ(recorder.Count(ZelMessageType::OnStartCrafting), 1u);
    EXPECT_EQ(ran, 1);
    popup->OnClickBuy();
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3) << "bought once";
    // The popup closes over time, so its active flag is read after a wait.
    Seconds(0.5);
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    popup->Show("m_01", 2, {});
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    // No time passes before the check: an amount of zero hides even an open popup at once.
    popup->Show("m_01", 0, {});
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "nothing missing hides it";
}

// The first Show leaves a valid price of 2 behind. The second is for an item that has no price,
// and a buy after it must not use the old price.
TEST_F(PanelsTest, TheSinglePopupNeverChargesAPriceItDidNotWriteForTheItem) {
    ResourceMissingSingle* popup = ResourceMissingSingle::Instance();
    popup->Show("m_05", 2, {});
    EXPECT_EQ(popup->textPrice.Get()->text, "2");
    popup->Show("x_77", 1, {});
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "an item without a price is not offered";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "x_77"), 1);
    // Ten gems are well above the earlier price, so a lack of gems cannot be why nothing is
    // bought.
    DataWrapperItem::SetGem(10);
    popup->OnClickBuy();
    EXPECT_EQ(DataWrapperItem::Gem(), 10);
    EXPECT_EQ(DataWrapperItem::GetItem("x_77"), 0);
}

TEST_F(PanelsTest, TheMultiplePopupSumsBeforeRoundingAndBuysAllOrNothingOnce) {
    ResourceMissingMultiple* popup = ResourceMissingMultiple::Instance();
    ASSERT_NE(popup, nullptr);
    int ran = 0, closed = 0;
    // The first callback counts purchases and the last one closes; the one between them is left
    // empty.
    popup->Init(
        {{"m_01", 3}, {"m_02", 1}}, [&] { ++ran; }, {}, [&] { ++closed; });
    EXPECT_EQ(popup->textGem.Get()->text, "2") << "ceil(1.2 + 0.3), not 2 + 1";

    DataWrapperItem::SetGem(1);
    popup->OnClickBuy();
    EXPECT_EQ(DataWrapperItem::Gem(), 1);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0);
    // The refusal also stores which demand ran short of gems.
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "buy_item");
    // Two gems now cover the price, so nothing but the button's rest can stop this click.
    DataWrapperItem::SetGem(2);
    popup->OnClickBuy();
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0) << "the buy button rests 0.5 s after a refusal";
    Seconds(0.6);
    // Drops earlier events so that the list below holds this purchase alone.
    engine::CloudAnalytics::Current().Clear();
    // Two clicks with no frame between them, the tightest double tap.
    popup->OnClickBuy();
    popup->OnClickBuy();
    std::vector<std::string> spent;
    for (const auto& event : engine::CloudAnalytics::Current().Events())
        if (event.name.starts_with("spend_gem")) spent.push_back(event.Text("value"));
    // m_01 logs ceil(1.2) = 2 and m_02 logs ceil(0.3) = 1. The logged values add up to 3 while 2
    // gems are charged, so the sum of the events is not the amount paid.
    EXPECT_EQ(spent, (std::vector<std::string>{"2", "1"})) << "each item logs its own ceiling";
    EXPECT_EQ(DataWrapperItem::Gem(), 0);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 1);
    // One message goes out for each kind of item, so a single purchase of two kinds gives two.
    EXPECT_EQ(recorder.Count(ZelMessageType::OnStartCrafting), 2u) << "a double tap buys once";
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(closed, 0) << "a purchase is not a close";
}

TEST_F(PanelsTest, TheFindHintPointsAtTheFirstRowUntilAFindButtonIsUsed) {
    ResourceMissingMultiple* popup = ResourceMissingMultiple::Instance();
    popup->Init({{"m_01", 1}, {"m_02", 1}}, {}, {}, {});
    engine::GameObject* hint = popup->passiveTutObject.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->parent(), popup->elements[0].Get()->btnFind.Get());
    // The hint hangs on the first row, yet using the second row's button completes it as well.
    popup->elements[1].Get()->OnClickFind();
    EXPECT_TRUE(
        DataWrapperTutorialDialog::IsPassiveTutorialCompleted(ResourceMissingMultiple::FIND_HINT_TUTORIAL));
    Seconds(0.6);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "a row's find closes the popup";
    // Opening again after completion must leave no hint object, neither a new one nor the old.
    popup->Init({{"m_01", 1}}, {}, {}, {});
    EXPECT_EQ(popup->passiveTutObject.Get(), nullptr);
}

// The third item finds no row. Counting it would give ceil(1.2 + 0.3 + 10) = 12; the price stays 2
// and an error is logged instead.
TEST_F(PanelsTest, TheMultiplePopupChargesOnlyForTheRowsItShows) {
    ResourceMissingMultiple* popup = ResourceMissingMultiple::Instance();
    popup->Init({{"m_01", 3}, {"m_02", 1}, {"m_05", 10}}, {}, {}, {});
    EXPECT_EQ(popup->missingItems.size(), 2u);
    EXPECT_EQ(popup->textGem.Get()->text, "2");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "missing-items popup"), 1);
}

TEST_F(PanelsTest, AProductionPanelIgnoresACloseWhileOpeningAndClosesOnALevelUp) {
    CraftingUI* panel = CraftingUI::Instance();
    ASSERT_NE(panel, nullptr);
    panel->Init("b_11");
    EXPECT_EQ(panel->idBuilding, "b_11");
    // 0.25 s is still inside the opening. The early close is dropped rather than kept for later,
    // since the panel is still open 0.3 s after it.
    Seconds(0.25);
    panel->Close();
    Seconds(0.3);
    EXPECT_TRUE(panel->IsOpen()) << "the close came before the opening had finished";
    // By now the opening is over, so the close that the level-up causes goes through.
    bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    Seconds(0.5);
    EXPECT_FALSE(panel->IsOpen());
    bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    EXPECT_FALSE(panel->IsOpen()) << "a closed panel no longer listens";
}

TEST_F(PanelsTest, TheBuildMenuOpensOnTheAskedTabOnTheFirstIslandOnly) {
    // The flag is stored before the menu opens, so the dot is already due when the tabs are first
    // shown.
    engine::PlayerPrefs::SetInt(std::string(BuildingUI::NOTI_ACTIVE_PREF) + "Animal", 1);
    Hud().OnClickBuildingIcon();
    BuildingUI* menu = BuildingUI::ExistingInstance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(menu->currentTab(), BuildingUI::TAB_BUILDING);
    EXPECT_TRUE(menu->uiGroups[0].tab.Get()->activeSelf());
    EXPECT_FALSE(menu->uiGroups[1].tab.Get()->activeSelf());
    EXPECT_TRUE(menu->uiGroups[1].noti.Get()->activeSelf()) << "the animal tab's red dot";
    EXPECT_FLOAT_EQ(menu->uiGroups[1].icon.Get()->transform().localScale.x,
                    BuildingUI::UNSELECTED_ICON_SCALE);
    ASSERT_EQ(recorder.Count(ZelMessageType::OnShowTab), 1u);
    // Reads the last recorded message as OnShowTab, so no other recorded type may arrive after it.
    EXPECT_EQ(recorder.received.back().Payload<ZelMessageType::OnShowTab>().index, 0);

    menu->Close();
    EXPECT_TRUE(menu->gameObject()->activeSelf()) << "one frame later";
    // Close leaves the menu active for the current frame, so frames must run before the flag
    // changes.
    Frames(2);
    EXPECT_FALSE(menu->gameObject()->activeSelf());

    PlayerPrefController::SetCurrentMap(3);
    // Asks for the animal tab while on map 3; the menu overrides the request instead of refusing
    // to open.
    menu->Show(BuildingUI::TAB_ANIMAL);
    EXPECT_EQ(menu->currentTab(), BuildingUI::TAB_ENERGY) << "away from island 1 only energy";
}

TEST_F(PanelsTest, TheAddEnergyPathClearsItsDotAndOpensTheEnergyTab) {
    // Lit by hand so that the clearing can be seen.
    Hud().notiEnergy.Get()->SetActive(true);
    Hud().OnClickAddEnergy();
    EXPECT_FALSE(Hud().notiEnergy.Get()->activeSelf());
    // The dot's state is kept as the text "false", not as a number, so a reader must compare
    // strings.
    EXPECT_EQ(engine::PlayerPrefs::GetString(UIPlay::NOTI_ENERGY_PREF), "false");
    EXPECT_EQ(BuildingUI::ExistingInstance()->currentTab(), BuildingUI::TAB_ENERGY);
}

TEST_F(PanelsTest, TheHandGoesOnlyToACardThePageHas) {
    BuildingUI* menu = BuildingUI::Instance();
    auto* page = menu->uiGroups[0].tab.Get()->GetComponent<TabBuilding>();
    auto* card = Child("b_07", page->gameObject());
    // The card is entered by hand under its id, because ShowHandAtBuilding finds its target in
    // this list.
    page->elements.emplace_back("b_07", card);
    page->handTut.Get()->SetActive(false);
    // An unknown id must leave the hand as it was, here hidden.
    page->ShowHandAtBuilding("b_99");
    EXPECT_FALSE(page->handTut.Get()->activeSelf());
    page->ShowHandAtBuilding("b_07");
    EXPECT_TRUE(page->handTut.Get()->activeSelf());
    // The hand becomes a child of the card, so it moves with it.
    EXPECT_EQ(page->handTut.Get()->parent(), card);
}

TEST_F(PanelsTest, TheStoragePopupOpensOnItsFirstTabWithCountsAndCapacity) {
    DataWrapperItem::AddItem("m_02", 4);
    Hud().OnClickStorageIcon();
    InventoryUI* storage = InventoryUI::ExistingInstance();
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->tab[0].Get()->activeSelf());
    EXPECT_FALSE(storage->tab[1].Get()->activeSelf());
    // Built from the same accessors the game uses, so the check holds for whatever starting stock
    // and capacity apply.
    const std::string expected = std::to_string(DataWrapperItem::InventoryCount()) + "/" +
                                 std::to_string(DataWrapperInfo::MaxInventory());
    EXPECT_EQ(storage->textQuantity.Get()->text, expected);

    auto* materials = storage->tab[0].Get()->GetComponent<TabInventory>();
    // One cell for each material in the sheet, in the order m_01, m_02, m_05, locked ones
    // included. The indexes below depend on that.
    ASSERT_EQ(materials->elements.size(), 3u);
    EXPECT_EQ(materials->elements[1].Get()->Id, "m_02");
    EXPECT_EQ(materials->elements[1].Get()->text.Get()->text, "4");
    EXPECT_EQ(materials->elements[2].Get()->icon.Get()->material, engine::Material::Grey())
        << "m_05 unlocks at level 3";
    auto* tools = storage->tab[1].Get()->GetComponent<TabInventory>();
    for (const auto& cell : tools->elements)
        EXPECT_NE(cell.Get()->Id, "t_99") << "foods are not listed";

    storage->Tab(1);
    EXPECT_TRUE(storage->tab[1].Get()->activeSelf());
    // Lets the opening finish before the close is timed.
    Seconds(0.5);
    storage->Close();
    // Pins the close to exactly 30 frames: still active after 29, gone after one more. A change to
    // the closing time or to the frame step breaks this pair.
    Frames(29);
    EXPECT_TRUE(storage->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(storage->gameObject()->activeSelf());
}

} // namespace

namespace {

// Adds real touch handling on top of PanelsTest and leaves the storage popup open on its materials
// tab. Touches matter here because the box closes on a press outside it, so a handler call alone
// would not cover a press on the button.
class StorageExchangeTest : public PanelsTest {
protected:
    StorageExchangeTest() {
        Listen(ZelMessageType::OnExchangeExp);
        Listen(ZelMessageType::OnDataChange);
        engine::GameObject::Create("Touch")->AddComponent<TouchInputHelper>();
        // Lets a touch find the interface element under it, which is how a press on the button is
        // told from one elsewhere.
        Holder().gameObject()->AddComponent<engine::GraphicRaycaster>();
        Hud().OnClickStorageIcon();
        Seconds(0.6); // the popup takes no touches while it scales in
        storage = InventoryUI::ExistingInstance();
        info = InfoInventory::Instance();
        materials = storage->tab[0].Get()->GetComponent<TabInventory>();
    }

    // Opens the box on the cell of m_01 with `held` units.
    void OpenOn(int held) {
        // AddItem adds to the stack, so the total equals held only when the stack was empty, as it
        // is at the start of a test. The cell's text is then refreshed before the box opens from
        // it.
        DataWrapperItem::AddItem("m_01", held);
        EleInventoryUI* cell = materials->elements[0].Get();
        cell->UpdateQuantity();
        cell->ShowInfo();
    }

    // Sends the touch first and gives the box a frame to react to it, then calls the button's
    // handler by hand. A failed ASSERT in here leaves this helper but not the test that called it.
    void Press() {
        engine::InputSimulator::TouchDown(kOnButton);
        Frames(1);
        ASSERT_TRUE(info->gameObject()->activeInHierarchy()) << "the press on the button keeps the box";
        info->OnTouchExchange();
        ASSERT_TRUE(info->delayExchangeRoutine.IsRunning());
    }
    // The handler runs before the finger is lifted, so the exchange ends while the touch is still
    // down.
    void Release() {
        info->OnReleaseExchange();
        engine::InputSimulator::TouchUp(kOnButton);
        Frames(1);
    }

    static constexpr engine::Vector2 kOnButton{270, 480};
    InventoryUI* storage = nullptr;
    InfoInventory* info = nullptr;
    TabInventory* materials = nullptr;
};

// One unit of m_01 is worth 3 experience. The unit is taken on the release: the hold test accounts
// for all its units without one at the press. In "1/4" the second number is the stack held, and it
// drops to 3.
TEST_F(StorageExchangeTest, ATapTurnsOneUnitIntoItsExperienceAndTheCountersHearAtOnce) {
    ASSERT_NE(info, nullptr);
    OpenOn(4);
    EXPECT_EQ(info->textQuantity.Get()->text, "1/4");
    EXPECT_TRUE(info->CanExchange());
    const int exp = DataWrapperInfo::Exp();
    Press();
    Release();
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    EXPECT_EQ(DataWrapperInfo::Exp(), exp + 3);
    EXPECT_EQ(info->textQuantity.Get()->text, "1/3");
    EXPECT_EQ(materials->elements[0].Get()->text.Get()->text, "3");
    ASSERT_EQ(recorder.Count(ZelMessageType::OnExchangeExp), 1u);
    bool instant = false;
    // Several data changes may be recorded, and it is enough that one of them is marked instant.
    for (const Message& message : recorder.received) {
        if (message.type == ZelMessageType::OnExchangeExp) {
            EXPECT_EQ(message.Payload<ZelMessageType::OnExchangeExp>().exp, 3);
        }
        if (message.type == ZelMessageType::OnDataChange)
            instant = instant || message.Payload<ZelMessageType::OnDataChange>().instant;
    }
    EXPECT_TRUE(instant) << "the HUD rewrites its counters without counting up";
}

// With steps of 0.1 s counted from zero, the ninth falls at 0.8 s. A hold of 1.25 s takes five
// units, 20 down to 15, and stops midway between two steps so that a frame more or less does not
// change the count.
TEST_F(StorageExchangeTest, HoldingRepeatsFromTheNinthStepAndStopsOnAnEmptyStack) {
    OpenOn(20);
    Press();
    Seconds(1.25);
    Release();
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 15) << "at 0.8, 0.9, 1.0, 1.1 and 1.2 s, none on release";

    // Leaves 2 of the 15 units. The steps at 0.8 and 0.9 s use them up, and the hold runs on to
    // 1.5 s to prove that nothing is taken from an empty stack.
    DataWrapperItem::RemoveItem("m_01", 13);
    // The stack was changed without the box, so Init sets it up again on the new count.
    info->Init(materials->elements[0].Get(), {}, {});
    Press();
    Seconds(1.5);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0);
    EXPECT_FALSE(info->CanExchange());
    EXPECT_EQ(info->buttonExchangeExp.Get()->material, engine::Material::Grey());
    Release();
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0);
}

TEST_F(StorageExchangeTest, LockedItemsCannotBeExchangedAndAPressElsewhereClosesTheBox) {
    // m_05 unlocks at level 3: its cell is grey and the box offers no exchange.
    EleInventoryUI* locked = materials->elements[2].Get();
    // Two units are held, so it is the lock and not an empty stack that rules out the exchange.
    DataWrapperItem::AddItem("m_05", 2);
    locked->ShowInfo();
    EXPECT_FALSE(info->CanExchange());
    EXPECT_FALSE(info->exchangePanel.Get()->activeSelf());
    EXPECT_TRUE(info->textLock.Get()->gameObject()->activeSelf());
    EXPECT_EQ(locked->icon.Get()->material, engine::Material::Default()) << "normal while the box is open";

    // The press down is enough to close the box; the release comes after the checks.
    engine::InputSimulator::TouchDown({5, 5});
    Frames(1);
    EXPECT_FALSE(info->gameObject()->activeSelf());
    EXPECT_EQ(locked->icon.Get()->material, engine::Material::Grey()) << "the close re-checks the lock";
    // Lifts the finger so that the simulated touch does not stay down.
    engine::InputSimulator::TouchUp({5, 5});
    Frames(1);
}

// Find hides the box within the call, while the storage popup is still active right after it. That
// popup then needs the next frame and its closing time before it is gone.
TEST_F(StorageExchangeTest, FindDropsTheBoxAtOnceAndTheStorageOneFrameLater) {
    OpenOn(1);
    Seconds(0.5);
    info->Find();
    EXPECT_FALSE(info->gameObject()->activeSelf());
    EXPECT_TRUE(storage->gameObject()->activeSelf());
    Frames(1);
    Seconds(0.6);
    EXPECT_FALSE(storage->gameObject()->activeSelf());
}

// Both tools are locked at the start, but only t_20 is marked to hide. Its cell still exists in
// the list and is merely inactive, so code that walks the elements must expect hidden cells.
TEST_F(PanelsTest, AHiddenIfLockedToolBelowItsLevelHasNoVisibleCell) {
    Hud().OnClickStorageIcon();
    InventoryUI* storage = InventoryUI::ExistingInstance();
    storage->Tab(1);
    auto* tools = storage->tab[1].Get()->GetComponent<TabInventory>();
    EleInventoryUI* hidden = nullptr;
    EleInventoryUI* shown = nullptr;
    // Looks the cells up by id, because their positions depend on the sorting checked at the end.
    for (const auto& cell : tools->elements) {
        if (cell.Get()->Id == "t_20") hidden = cell.Get();
        if (cell.Get()->Id == "t_03") shown = cell.Get();
    }
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(hidden->gameObject()->activeSelf()) << "t_20 hides until level 5";
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_EQ(shown->icon.Get()->material, engine::Material::Grey()) << "t_03 is grey until level 2";
    EXPECT_EQ(tools->elements.back().Get()->Id, "t_20") << "sorted by unlock level";
}

} // namespace
