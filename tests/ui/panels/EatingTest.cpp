// The eating panel: the cards, the slots the table's level shows, what a press may drag, the cancel, Eat and
// its consumption, and the Eat hint.
#include "InterfaceFixture.h"
#include "core/pool/ObjectPool.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/BuildingState.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/ItemProp.h"
#include "ui/panels/production/EatingUI.h"

#include <string>

using namespace game;

namespace {

// The unnamed namespace keeps this helper local to its file, so the cooking tests can have one
// with the same name.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}

// Registers the flying icon, the hint and the panel. The hint is a bare node, since the tests look
// only at whether it exists.
void RegisterTemplates(engine::Engine& engine) {
    engine.RegisterTemplate(ItemProp::TEMPLATE_NAME, [](engine::GameObject* parent) {
        auto* go = Node(ItemProp::TEMPLATE_NAME, parent);
        go->AddComponent<ItemProp>()->icon = go->AddComponent<engine::Image>();
        return go;
    });
    engine.RegisterTemplate("Hint", [](engine::GameObject* parent) { return Node("Hint", parent); });
    engine.RegisterTemplate("EatingUI", [](engine::GameObject* parent) {
        auto* root = Node("EatingUI", parent);
        auto* panel = root->AddComponent<EatingUI>();
        panel->popup = Node("Popup", root);
        panel->foodDrag = Node("FoodDrag", root)->AddComponent<engine::Image>();
        panel->slotFoodHolder = Node("Holder", root);
        panel->textEnergyTotal = TextOn("Total", root);
        panel->detailPanel = Node("Detail", root);
        panel->textFoodDetailName = TextOn("Name", root);
        panel->textEnergyDetail = TextOn("Energy", root);
        panel->btnEat = Node("Eat", root);
        panel->passiveTutTemplate = ObjectTemplate{"Hint"};
        // Three slots are built whatever the table's level is. The panel hides the third at level
        // 1.
        for (int i = 0; i < 3; ++i) {
            auto* slot = Node("Slot", panel->slotFoodHolder.Get())->AddComponent<SlotEating>();
            slot->icon = Node("Icon", slot->gameObject())->AddComponent<engine::Image>();
            slot->btnCancel = Node("Cancel", slot->gameObject());
            panel->slots.emplace_back(slot);
        }
        // One card more than there are foods in the sheet, so the last card shows how the panel
        // treats a card with no food.
        for (int i = 0; i < 4; ++i) {
            auto* card = Node("Card", root)->AddComponent<FoodElement>();
            card->icon = Node("Icon", card->gameObject())->AddComponent<engine::Image>();
            card->textCount = TextOn("Count", card->gameObject());
            card->select = Node("Select", card->gameObject());
            panel->foodElements.emplace_back(card);
        }
        return root;
    });
}

// Drives the panel through the calls a press, a drop, a cancel and Eat make, and reads the results
// mostly from its labels. Each test starts with a level 1 table, which shows two slots; a test
// that needs the third raises the level before it opens the panel.
class EatingTest : public testsupport::InterfaceFixture {
protected:
    EatingTest() {
        // Three foods and a tool: "t_07" worth 5, "t_08" worth 8, "t_09" worth 20 from level 9.
        sheets["ConfigTools"] = R"([
            {"id":"t_01","craftTime":5,"unlockLevel":1,"requirements":[]},
            {"id":"t_07","craftTime":5,"unlockLevel":1,"energy":5,"requirements":[]},
            {"id":"t_08","craftTime":5,"unlockLevel":1,"energy":8,"requirements":[]},
            {"id":"t_09","craftTime":5,"unlockLevel":9,"energy":20,"requirements":[]}])";
        RegisterTemplates(engine);
        Boot();
        engine.Construct([] {
            auto* pool = engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
            pool->startupPools = {{5, ObjectTemplate{ItemProp::TEMPLATE_NAME}}};
        });
        LoadIsland({EatingUI::TemplateOf("EatingUI")});
        // The opening needs this building: its level decides how many slots show.
        DataWrapperBuilding::CreateBuilding(EatingUI::TABLE_BUILDING, {2, 2})->level = 1;
    }

    EatingUI& Panel() { return *EatingUI::Instance(); }
    void OpenPanel() {
        Panel().Init(EatingUI::TABLE_BUILDING);
        Seconds(0.6);
    }
    // The card is dereferenced at once, so the id must be a food that has a card.
    FoodElement& Card(const char* id) { return *Panel().CardOf(id); }
    // A press on the card, then a release over a drop target.
    void Drop(const char* id) {
        Card(id).OnPointerDown();
        Panel().FillFoodToSlot();
    }
    // Total and Count read the labels, so they check what the player sees and not the stored
    // items.
    std::string Total() { return Panel().textEnergyTotal.Get()->text; }
    std::string Count(const char* id) { return Card(id).textCount.Get()->text; }
    SlotEating& Slot(int i) { return *Panel().slots[static_cast<std::size_t>(i)].Get(); }
};

TEST_F(EatingTest, CardsShowTheUnlockedFoodsAndATableAtLevelOneTakesTwo) {
    DataWrapperItem::AddItem("t_07", 5);
    OpenPanel();
    // "t_01" has no energy, so it is not a food. "t_09" is listed although its card is hidden, so
    // the list does not depend on the player's level.
    EXPECT_EQ(Panel().foodIds, (std::vector<std::string>{"t_07", "t_08", "t_09"}));
    EXPECT_TRUE(Card("t_07").gameObject()->activeSelf());
    EXPECT_EQ(Count("t_07"), "x5");
    EXPECT_FALSE(Card("t_09").gameObject()->activeSelf()) << "below its unlock level";
    EXPECT_FALSE(Panel().foodElements[3].Get()->gameObject()->activeSelf()) << "a card without a food";
    EXPECT_FALSE(Slot(2).gameObject()->activeSelf());

    Drop("t_07");
    Drop("t_07");
    // Two drops fill a level 1 table. The hidden third slot does not count as free.
    EXPECT_EQ(Panel().FreeSlot(), nullptr);
    Drop("t_07");
    EXPECT_FALSE(Slot(2).IsActive()) << "the hidden slot never takes food";
    // 5 held less 2 placed. The third drop found no slot, so it took no unit, and the total stays
    // at 2 times 5.
    EXPECT_EQ(Count("t_07"), "x3");
    EXPECT_EQ(Total(), "10");

    // Reopening empties the slots and shows the held counts again; above level 1 the third slot shows.
    Panel().Close();
    Seconds(0.6);
    // The level is changed while the panel is closed, and the next opening shows the third slot.
    DataWrapperBuilding::GetBuildingState(EatingUI::TABLE_BUILDING)->level = 2;
    OpenPanel();
    // A drop lowers the number on the card but not the held items; those go down at Eat. Closing
    // without eating therefore loses nothing.
    EXPECT_EQ(Count("t_07"), "x5");
    EXPECT_EQ(Total(), "0");
    EXPECT_TRUE(Slot(2).gameObject()->activeSelf());
    for (int i = 0; i < 3; ++i)
        Drop("t_07");
    EXPECT_EQ(Total(), "15");
}

TEST_F(EatingTest, AFoodHeldTwiceDropsTwiceAndAThirdPressOnlyOpensItsDetails) {
    // With three slots showing, one is still free at the third press, so what stops it is the lack
    // of a third unit.
    DataWrapperBuilding::GetBuildingState(EatingUI::TABLE_BUILDING)->level = 2;
    DataWrapperItem::AddItem("t_08", 2);
    OpenPanel();
    Drop("t_08");
    Drop("t_08");
    EXPECT_EQ(Count("t_08"), "x0");
    // Clears what the two drops left behind, so the checks below can be met only by the third
    // press.
    Panel().foodDrag.Get()->gameObject()->SetActive(false);
    Panel().detailPanel.Get()->SetActive(false);
    Panel().currentFoodDrag.clear();
    Card("t_08").OnPointerDown();
    EXPECT_TRUE(Panel().detailPanel.Get()->activeSelf());
    EXPECT_EQ(Panel().activeDetailId, "t_08");
    EXPECT_EQ(Panel().textEnergyDetail.Get()->text, "8");
    EXPECT_TRUE(Card("t_08").select.Get()->activeSelf());
    EXPECT_FALSE(Panel().foodDrag.Get()->gameObject()->activeSelf()) << "no drag without a unit left";
    EXPECT_TRUE(Panel().currentFoodDrag.empty());
    // A release after a press that started no drag must leave the free slot empty.
    Panel().FillFoodToSlot();
    EXPECT_FALSE(Slot(2).IsActive());
}

TEST_F(EatingTest, ACancelRestoresItsCardAndLowersTheTotalByItsFood) {
    DataWrapperItem::AddItem("t_07", 2);
    DataWrapperItem::AddItem("t_08", 3);
    OpenPanel();
    Drop("t_07");
    Drop("t_08");
    // 5 for "t_07" in slot 0 and 8 for "t_08" in slot 1.
    EXPECT_EQ(Total(), "13");
    // Slot 0 holds the first drop. Its card goes back from x1 to x2 and the total loses 5, while
    // "t_08" stays at 3 less 1.
    Slot(0).OnClickCancel();
    EXPECT_EQ(Count("t_07"), "x2");
    EXPECT_EQ(Count("t_08"), "x2");
    EXPECT_EQ(Total(), "8");
    EXPECT_FALSE(Slot(0).btnCancel.Get()->activeSelf());
    // The slot is already empty. A second refund would show x3 with only 2 held.
    Slot(0).OnClickCancel();
    EXPECT_EQ(Count("t_07"), "x2") << "an empty slot's cancel gives nothing back";
}

TEST_F(EatingTest, EatAddsTheTotalConsumesEverySlottedFoodAndSendsTheIconsHalfASecondLater) {
    DataWrapperItem::AddItem("t_07", 2);
    DataWrapperItem::AddItem("t_08", 1);
    OpenPanel();
    Drop("t_07");
    Drop("t_08");
    Seconds(0.2);
    // The test's foods have no pictures: their icons never arrive, and they are consumed all the same.
    EXPECT_FALSE(Slot(0).HasFood());
    const int energy = DataWrapperItem::Energy();
    // Energy, items, slots and the total all change inside this call. The icons and the closing of
    // the panel come later.
    Panel().OnClickEat();
    // 5 + 8, added once for the whole table.
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 13);
    EXPECT_EQ(DataWrapperItem::GetItem("t_07"), 1);
    EXPECT_EQ(DataWrapperItem::GetItem("t_08"), 0);
    EXPECT_FALSE(Slot(0).IsActive());
    EXPECT_FALSE(Slot(1).IsActive());
    EXPECT_EQ(Total(), "0");
    const ObjectTemplate icon{ItemProp::TEMPLATE_NAME};
    Seconds(0.3);
    // No icon is out 0.3 s after Eat, and some are by 0.6 s, which brackets the half second.
    EXPECT_EQ(ObjectPool::CountSpawned(icon), 0);
    Seconds(0.3);
    EXPECT_GT(ObjectPool::CountSpawned(icon), 0);
    Seconds(0.5);
    // About 1.1 s after Eat the panel has closed by itself.
    EXPECT_FALSE(Panel().gameObject()->activeSelf());

    // With an empty table Eat does nothing.
    OpenPanel();
    // The slots are empty after reopening. Eat must neither pay the 13 again nor close the panel.
    Panel().OnClickEat();
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 13);
    EXPECT_TRUE(Panel().gameObject()->activeSelf());
}

TEST_F(EatingTest, TheEatHintComesThreeSecondsAfterTheLastDropUpToLevelFourUnlessEatComesFirst) {
    DataWrapperItem::AddItem("t_07", 4);
    // The hint is given only up to this level. If the player started above it, the waits below
    // would prove nothing, so the test stops here.
    ASSERT_LE(DataWrapperInfo::Level(), EatingUI::EAT_HINT_MAX_LEVEL);
    OpenPanel();
    Drop("t_07");
    Seconds(2);
    // Frees the slot, so the next drop is again the first food on the table. It comes 2 s into the
    // first wait.
    Slot(0).OnClickCancel();
    Drop("t_07");
    Seconds(2);
    // 4 s after the first drop but 2 s after the second. A wait still counted from the first would
    // have shown the hint by now.
    EXPECT_EQ(Panel().passiveTutObject.Get(), nullptr) << "a drop restarts the wait";
    // Brings the time since the second drop to 3.2 s, just past the wait.
    Seconds(1.2);
    EXPECT_NE(Panel().passiveTutObject.Get(), nullptr);

    // The first hint has to be gone before the second half, or the last check would find it and
    // not a new one. The frame lets the destruction take effect.
    engine::Object::Destroy(Panel().passiveTutObject.Get());
    Frames(1);
    Drop("t_07");
    Panel().OnClickEat();
    // Longer than the 3 s wait, so a hint that Eat had failed to cancel would have appeared.
    Seconds(3.5);
    EXPECT_EQ(Panel().passiveTutObject.Get(), nullptr) << "Eat cancels the pending hint";
}

} // namespace
