// The timed sales on a hand-built collection popup: the start-up rules of each sale (the re-based stamp,
// the end or restart of a sale found over), the quest trigger, the packs of the player segment, the flash
// sale's day rules, the popup's panels and countdowns, the starter pack's one switch, and the HUD icon.
#include "InterfaceFixture.h"
#include "core/container/Message.h"
#include "core/player/PlayerClassifyController.h"
#include "core/utils/Utils.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/sales/FlashSale.h"
#include "liveops/sales/SaleCollectionController.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleEnergy.h"
#include "liveops/sales/SaleGem.h"
#include "liveops/sales/SaleGemQuest.h"

#include <string>

using namespace game;

namespace {

// Exercises the timed sales against stored preferences, a settable clock and stepped frames. Most
// tests write a sale's pack and start stamp into the preferences, make the collection popup again
// so that its panels start up from those keys, and then check the keys, the panels, the tabs and
// the messages sent. Sales also start from a completed quest, from the player segment or, for the
// flash sale, from a spawn check. A live panel keeps its pack in memory, so a change to the keys
// alone does not reach it. The clock and the frames are moved separately: one decides how old a
// sale is, the other lets countdowns, animations and put-off work run.
constexpr std::int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z
constexpr int kDayLife = 86400;                 // the lifeTime of the quest and energy sale packs used here
constexpr int kGemLife = 172800;                // the gem sale's

engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}

// Gives the cell just its amount text; a test reads the item shown from the cell itself.
SaleElement* CellOn(const char* name, engine::GameObject* parent) {
    auto* go = Node(name, parent);
    auto* cell = go->AddComponent<SaleElement>();
    cell->textAmount = TextOn("Amount", go);
    return cell;
}

template <class S> S* Body(const char* name, engine::GameObject* root) {
    // Builds what the sale bodies have in common: badge, one main cell, two side cells and a buy
    // button. S must have these fields, and whatever a single sale needs on top is set by the
    // caller.
    auto* go = Node(name, root);
    auto* sale = go->AddComponent<S>();
    sale->textSale = TextOn("TextSale", go);
    sale->mainElement = CellOn("Main", go);
    for (const char* side : {"Side0", "Side1"})
        sale->sideElements.emplace_back(CellOn(side, go));
    auto* buy = Node("Buy", go);
    buy->AddComponent<engine::Button>();
    sale->buttonBuy = buy->AddComponent<CustomPack>();
    // Starts hidden; the popup decides which body is shown, and a sale that stays inert is
    // expected to remain inactive.
    go->SetActive(false);
    return sale;
}

void RegisterTemplates(engine::Engine& engine) {
    engine.RegisterTemplate("SaleCollectionPanel", [](engine::GameObject* parent) {
        auto* root = Node("SaleCollectionPanel", parent);
        auto* sales = root->AddComponent<SaleCollectionPanel>();
        sales->popup = Node("Popup", root);
        auto* quest = Body<SaleGemQuest>("SaleGemQuest", root);
        quest->textTitle = TextOn("Title", quest->gameObject());
        quest->textName = TextOn("Name", quest->gameObject());
        quest->packNames = {SaleGemQuest::STARTER_PACK, SaleGemQuest::FOLLOW_UP_PACK};
        auto* energy = Body<SaleEnergy>("SaleEnergy", root);
        energy->packNames = {"sale_energy_1", "sale_energy_2"};
        // The position here is the index used by currentPanelIndex and by the tabs: 0 quest gems,
        // 1 gems, 2 energy. Several tests rely on these numbers.
        sales->salePanels = {quest, Body<SaleGem>("SaleGem", root), energy};
        for (int i = 0; i < 3; ++i) {
            SaleCollectionPanel::SaleIconGroup tab;
            tab.btn = Node("Tab", root);
            tab.textSale = TextOn("Sale", tab.btn.Get());
            tab.textCountDown = TextOn("CountDown", tab.btn.Get());
            sales->iconGroup.push_back(tab);
        }
        return root;
    });
    engine.RegisterTemplate("FlashSale", [](engine::GameObject* parent) {
        auto* root = Node("FlashSale", parent);
        auto* sale = root->AddComponent<FlashSale>();
        sale->mainPopup = Node("Main", root);
        sale->confirmPopup = Node("Confirm", root);
        sale->btnCloseMainPanel = Node("Close", root);
        sale->textSale = TextOn("Sale", sale->mainPopup.Get());
        sale->textEnergyHolder = Node("Energy", sale->mainPopup.Get());
        // The amount is a named child of the holder and not a field of its own; the test finds it
        // by the name "Amount".
        TextOn("Amount", sale->textEnergyHolder.Get());
        // Both flash sale buttons are built alike, since the offer can be bought from the main
        // popup or from the confirm step.
        auto buyButton = [root](const char* name) {
            auto* buy = Node(name, root);
            buy->AddComponent<engine::Button>();
            return buy->AddComponent<CustomPack>();
        };
        sale->buttonBuy = buyButton("Buy");
        sale->buttonBuyConfirm = buyButton("BuyConfirm");
        return root;
    });
}

class SalesTest : public testsupport::InterfaceFixture {
protected:
    SalesTest() {
        // Two rows for one quest: only the first counts.
        sheets["ConfigSale"] = R"([{"questId":"q_energy","salePackName":"sale_energy_1"},
                                   {"questId":"q_energy","salePackName":"sale_energy_2"},
                                   {"questId":"q_more","salePackName":"sale_energy_2"},
                                   {"questId":"q_starter","salePackName":"sale_gem_1"}])";
        // The test shares ownership of this controller with the boot group, so it can change the
        // thresholds later and the sales see it.
        classify = std::make_shared<PlayerClassifyController>();
        lastGroup = {classify};
        RegisterTemplates(engine);
        Boot();
        LoadIsland(
            {SaleCollectionPanel::TemplateOf("SaleCollectionPanel"), FlashSale::TemplateOf("FlashSale")}, {},
            [this] {
                auto* icon = engine::GameObject::Create("SaleIcon");
                auto* controller = icon->AddComponent<SaleCollectionController>();
                // The component is kept in a member as it is made, because the icon is a plain
                // scene object and not a popup with an instance to ask for.
                hudIcon = controller;
                controller->icon = engine::GameObject::Create("Icon", icon);
                controller->textCount = TextOn("Count", icon);
                controller->textCountDown = TextOn("CountDown", icon);
            });
        // Recording is asked for after the island has loaded, so the counts in the tests cover
        // what the tests themselves cause.
        Listen(ZelMessageType::OnSaleActivate);
        Listen(ZelMessageType::OnSaleQuestTimeOut);
    }

    // A stored sale under `key` on `pack`, started `ago` seconds before now (its lifeTime is a day).
    static void Store(const char* key, const char* pack, int ago) {
        // Writes preferences only. A popup that already exists does not notice until it is made
        // again or is handed a pack directly.
        engine::PlayerPrefs::SetString(key, pack);
        engine::PlayerPrefs::SetInt(std::string(key) + "_timeStamp", TimeManager::UnixTimeNow() - ago);
    }
    SaleCollectionPanel& Sales() {
        SaleCollectionPanel* sales = SaleCollectionPanel::Instance();
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing popup is
        // reported with EXPECT.
        EXPECT_NE(sales, nullptr);
        return *sales;
    }
    // The popup made again, as a new scene makes it: every panel starts up from the stored keys.
    SaleCollectionPanel& Remake() {
        if (SaleCollectionPanel* old = SaleCollectionPanel::ExistingInstance()) {
            // The frame after Destroy matters: until the old popup has really gone, asking for the
            // instance could give it back with its old state.
            engine::Object::Destroy(old->gameObject());
            Frames(1);
        }
        return Sales();
    }
    void CompleteQuest(const char* id) {
        bus->SendMessage(Message::Of<ZelMessageType::OnCompleteQuest>({id}));
    }
    // Goes through Sales(), so asking whether the popup is open makes it if there is none.
    bool Open() { return Sales().gameObject()->activeSelf(); }
    // A missing key reads as 0, which is how the tests recognise a cleared stamp.
    static int Stamp(const char* key) { return engine::PlayerPrefs::GetInt(std::string(key) + "_timeStamp"); }
    static std::string StoredPack(const char* key) { return engine::PlayerPrefs::GetString(key); }
    SaleCollectionController& Icon() { return *hudIcon; }

    std::shared_ptr<PlayerClassifyController> classify;
    // Not owned; it is valid as long as the island scene that holds the icon is loaded.
    SaleCollectionController* hudIcon = nullptr;
};

TEST_F(SalesTest, AStartStampCountedFrom2000IsReadAsUnixSecondsAndOthersStay) {
    struct Case {
        int stored;
        int read;
    };
    for (const Case c :
         {Case{800000000, 1746684800}, Case{650000000, 650000000}, Case{1700000000, 1700000000}}) {
        // Set before the popup is made again, since the start-up compares the stamp with the
        // clock. Every row is then 100 s into its sale, so 86400 - 100 = 86300 s must be left.
        SetNow(c.read + 100); // the sale still runs
        engine::PlayerPrefs::SetString("SaleEnergy", "sale_energy_1");
        engine::PlayerPrefs::SetInt("SaleEnergy_timeStamp", c.stored);
        SaleCollectionPanel& sales = Remake();
        EXPECT_EQ(Stamp("SaleEnergy"), c.read) << c.stored;
        EXPECT_TRUE(sales.GetSale<SaleEnergy>()->IsActive()) << c.stored;
        EXPECT_EQ(sales.GetSale<SaleEnergy>()->GetTimeLeftInSecond(), kDayLife - 100) << c.stored;
    }
}

TEST_F(SalesTest, AQuestStartsTheFirstMatchingRowOnlyAndNothingWhileItsSaleRuns) {
    // Asking for the panel first also makes the popup, so it exists before the quest is completed.
    SaleEnergy* energy = Sales().GetSale<SaleEnergy>();
    CompleteQuest("q_energy");
    // Two rows name q_energy. Had the second one been applied too, sale_energy_2 would be stored
    // here.
    EXPECT_EQ(StoredPack("SaleEnergy"), "sale_energy_1");
    EXPECT_EQ(Stamp("SaleEnergy"), TimeManager::UnixTimeNow());
    EXPECT_TRUE(energy->IsActive());
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSaleActivate), 1u);
    EXPECT_TRUE(Open()) << "a sale started during play opens the popup on itself";
    EXPECT_EQ(Sales().currentPanelIndex, 2);

    // Moving the clock by 60 s makes a restart visible: the stamp must still lie 60 s back and not
    // at the new time.
    SetNow(TimeManager::UnixTimeNow() + 60);
    CompleteQuest("q_more");
    EXPECT_EQ(StoredPack("SaleEnergy"), "sale_energy_1") << "the running sale is kept";
    EXPECT_EQ(Stamp("SaleEnergy"), TimeManager::UnixTimeNow() - 60);
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSaleActivate), 1u);

    // The starter row of the quest gem sale: the explore-pack report goes with it.
    CompleteQuest("q_starter");
    // A running energy sale blocks another energy pack but not a different sale, so this one
    // starts and raises the count to 2.
    EXPECT_EQ(StoredPack("SaleGemQuest"), SaleGemQuest::STARTER_PACK);
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSaleActivate), 2u);
}

TEST_F(SalesTest, AnEndedSaleClearsItsKeysWhileAQuestGemSaleEndedByItsCountdownKeepsThem) {
    // Hidden, and found over at start-up: the energy sale's three keys go.
    for (const bool overAtStart : {false, true}) {
        // A sale exactly as old as its lifetime is already over: 86400 s of age leaves 0 s. The
        // other pass stores a sale of 10 s and ends it by hand, and both must leave the same empty
        // state.
        Store("SaleEnergy", "sale_energy_1", overAtStart ? kDayLife : 10);
        engine::PlayerPrefs::SetInt("SaleEnergy_showtimeStamp", 5);
        SaleEnergy* energy = Remake().GetSale<SaleEnergy>();
        if (!overAtStart) energy->Hide();
        EXPECT_EQ(StoredPack("SaleEnergy"), "") << overAtStart;
        EXPECT_EQ(Stamp("SaleEnergy"), 0) << overAtStart;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SaleEnergy_showtimeStamp"), 0) << overAtStart;
        EXPECT_EQ(energy->ActivePack(), nullptr) << overAtStart;
    }

    // The quest gem sale's countdown ends it in the popup; its keys stay.
    Store("SaleGemQuest", SaleGemQuest::FOLLOW_UP_PACK, kDayLife - 3);
    SaleCollectionPanel& sales = Remake();
    const int start = Stamp("SaleGemQuest");
    sales.Show(nullptr);
    ASSERT_TRUE(Open());
    Frames(1);
    EXPECT_EQ(static_cast<std::string>(sales.iconGroup[0].textCountDown.Get()->text),
              Utils::FormatTimeDay(3));
    // The clock is put at the end of the sale, and the frames that follow let the popup's own
    // countdown reach it. This way of ending differs from the start-up check, and here the keys
    // are kept.
    SetNow(TimeManager::UnixTimeNow() + 3);
    Seconds(4);
    EXPECT_FALSE(sales.iconGroup[0].btn.Get()->activeSelf());
    EXPECT_EQ(StoredPack("SaleGemQuest"), SaleGemQuest::FOLLOW_UP_PACK);
    EXPECT_EQ(Stamp("SaleGemQuest"), start);
    Seconds(1);
    EXPECT_FALSE(Open()) << "no sale runs any more";
}

TEST_F(SalesTest, AQuestGemSaleFoundOverAtStartUpSwitchesItsStarterOnceAndRestartsAnyOther) {
    // 50 s past the end, so the sale is found over when the popup starts up.
    Store("SaleGemQuest", SaleGemQuest::STARTER_PACK, kDayLife + 50);
    SaleGemQuest* quest = Remake().GetSale<SaleGemQuest>();
    EXPECT_EQ(StoredPack("SaleGemQuest"), SaleGemQuest::FOLLOW_UP_PACK);
    EXPECT_EQ(Stamp("SaleGemQuest"), TimeManager::UnixTimeNow());
    ASSERT_NE(quest->ActivePack(), nullptr);
    EXPECT_EQ(quest->ActivePack()->name, SaleGemQuest::FOLLOW_UP_PACK);
    // The button must change together with the stored pack, or the player would be sold the old
    // one.
    EXPECT_EQ(quest->buttonBuy.Get()->packName, SaleGemQuest::FOLLOW_UP_PACK);

    // The follow-up is not switched again. It keeps its name and gets a new start, and its showing
    // stamp, set to 9 here, goes back to 0.
    Store("SaleGemQuest", SaleGemQuest::FOLLOW_UP_PACK, kDayLife + 50);
    engine::PlayerPrefs::SetInt("SaleGemQuest_showtimeStamp", 9);
    quest = Remake().GetSale<SaleGemQuest>();
    EXPECT_EQ(StoredPack("SaleGemQuest"), SaleGemQuest::FOLLOW_UP_PACK);
    EXPECT_EQ(Stamp("SaleGemQuest"), TimeManager::UnixTimeNow());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SaleGemQuest_showtimeStamp"), 0);
    EXPECT_EQ(quest->GetTimeLeftInSecond(), kDayLife);

    // A stored pack the list lacks: logged, and the sale stays inert.
    engine::PlayerPrefs::SetString("SaleEnergy", "sale_energy_gone");
    SaleEnergy* energy = Remake().GetSale<SaleEnergy>();
    EXPECT_FALSE(energy->IsActive());
    EXPECT_FALSE(energy->gameObject()->activeSelf());
}

TEST_F(SalesTest, ShowingAPanelFillsItsBadgeCellsTitleAndButton) {
    CompleteQuest("q_starter");
    SaleCollectionPanel& sales = Sales();
    ASSERT_TRUE(Open());
    SaleGemQuest* quest = sales.GetSale<SaleGemQuest>();
    ASSERT_TRUE(quest->gameObject()->activeSelf());
    const Pack& pack = *quest->ActivePack(); // gems, then energy
    // The panel's badge adds a second line, while the tab checked further down shows the bare
    // percentage.
    EXPECT_EQ(static_cast<std::string>(quest->textSale.Get()->text), std::to_string(pack.sale) + "%\nMore");
    EXPECT_EQ(static_cast<std::string>(quest->textTitle.Get()->text), "Starter Pack");
    EXPECT_EQ(static_cast<std::string>(quest->textName.Get()->text), "Starter Pack");
    EXPECT_EQ(quest->mainElement.Get()->ItemId(), "ss_001");
    // The pack's first item goes to the main cell and the rest to the side cells in order. This
    // pack has two items, so one of the two side cells is filled and the other is switched off.
    EXPECT_EQ(static_cast<std::string>(quest->mainElement.Get()->textAmount.Get()->text),
              std::to_string(pack.amounts[0]));
    EXPECT_EQ(quest->sideElements[0].Get()->ItemId(), "ss_000");
    EXPECT_TRUE(quest->sideElements[0].Get()->gameObject()->activeSelf());
    EXPECT_FALSE(quest->sideElements[1].Get()->gameObject()->activeSelf()) << "a cell left over is hidden";
    EXPECT_EQ(quest->buttonBuy.Get()->packName, SaleGemQuest::STARTER_PACK);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SaleGemQuest_showtimeStamp"), TimeManager::UnixTimeNow());
    EXPECT_EQ(static_cast<std::string>(sales.iconGroup[0].textSale.Get()->text),
              std::to_string(pack.sale) + "%");

    // A trailing part such as _50 does not change the title, and an explore offer's number is one
    // less than the pack's: 3 gives 2 and 7 gives 6. The first pair spells out its type because
    // the element type of the list cannot be deduced from bare braces.
    for (const auto& [name, title] : {std::pair<const char*, const char*>{"sale_gem_1_50", "Starter Pack"},
                                      {"sale_gem_3", "Explore Offer 2"},
                                      {"sale_gem_7", "Explore Offer 6"}})
        EXPECT_EQ(SaleGemQuest::TitleOf(name), title) << name;
}

TEST_F(SalesTest, TheSegmentPicksTheGemSaleAndTheFlashSalePack) {
    struct Case {
        std::vector<int32_t> moneyThresholds; // no spend: above a negative limit gives its segment
        int segment;
        const char* flashPack;
    };
    // With no spend the amount is 0. It is not above 5, which gives segment 0; it is above -1 but
    // not 20, which gives 4; it is above -2 and -1 but not 50, which gives 5.
    const Case cases[] = {{{5, 20, 50}, 0, "flash_energy_1"},
                          {{-1, 20, 50}, 4, "flash_energy_4"},
                          {{-2, -1, 50}, 5, "flash_energy_4"}};
    for (const Case& c : cases) {
        // Changed on the live controller, so the pack name has to be worked out at each call and
        // not remembered.
        classify->playerClassifyData.moneyThresholds = c.moneyThresholds;
        ASSERT_EQ(classify->GetPlayerClassifyLevel(), c.segment);
        EXPECT_EQ(FlashSale::Instance()->PackName(), c.flashPack) << c.segment;
    }
    // Back to segment 4, since the loop ended in 5; the gem pack name below ends in that number.
    classify->playerClassifyData.moneyThresholds = {-1, 20, 50};
    SaleGem* gem = Sales().GetSale<SaleGem>();
    ASSERT_TRUE(gem->CheckActivate());
    EXPECT_EQ(StoredPack("SaleGem"), "sale_gem_t4");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SaleGem_showtimeStamp"), 0);
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSaleActivate), 1u);
    // The refusal must also be silent: the message count stays at 1.
    EXPECT_FALSE(gem->CheckActivate()) << "a running gem sale is not started again";
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSaleActivate), 1u);
}

TEST_F(SalesTest, TheFlashSaleKeepsItsCooldownAndItsDailyQuotaByUtcDay) {
    FlashSale* flash = FlashSale::Instance();
    ASSERT_NE(flash, nullptr);
    // One try at a given time. It hides the offer again directly, past the close and confirm
    // steps, so the next try starts hidden; a successful try still counts for the cooldown.
    auto offered = [&](int32_t now) {
        SetNow(now);
        flash->CheckSpawn();
        const bool shown = flash->IsActive();
        flash->gameObject()->SetActive(false);
        return shown;
    };
    EXPECT_FALSE(offered(kTenOClock)) << "not before the energy dialog and its lesson were played";
    DataWrapperTutorialDialog::CompleteDialog(FlashSale::ENERGY_DIALOG);
    DataWrapperTutorialDialog::CompleteTutorial(FlashSale::ENERGY_TUTORIAL);

    // The cooldown (3600 s) within the day; a new UTC day lets it come at once.
    ASSERT_TRUE(offered(kTenOClock));
    EXPECT_EQ(static_cast<std::string>(
                  flash->textEnergyHolder.Get()->FindChild("Amount")->GetComponent<engine::Text>()->text),
              "200");
    EXPECT_EQ(flash->buttonBuy.Get()->packName, "flash_energy_1");
    EXPECT_EQ(flash->buttonBuyConfirm.Get()->packName, "flash_energy_1");
    // One second short of the cooldown of 3600 s.
    EXPECT_FALSE(offered(kTenOClock + 3599));
    // 10:00 plus 14 hours and 300 s is 00:05 on the next UTC day.
    EXPECT_TRUE(offered(kTenOClock + 14 * 3600 + 300)) << "00:05 the next day";

    // Quota 2 bought twice: nothing more that day, whatever the cooldown.
    const int32_t nextDay = kTenOClock + 14 * 3600 + 300;
    // Reported straight to the sale, with the clock still at the time of the last try, so both
    // purchases belong to that new day.
    flash->OnBuyIAP("flash_energy_1");
    flash->OnBuyIAP("flash_energy_1");
    // Five hours is well past the cooldown, so the used-up quota is what refuses the offer.
    EXPECT_FALSE(offered(nextDay + 5 * 3600));
    EXPECT_TRUE(offered(nextDay + 24 * 3600)) << "the next UTC day counts from 0";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FlashSale::BOUGHT_TODAY_KEY), 0);

    // A running energy sale holds the flash sale back.
    Sales();
    CompleteQuest("q_energy");
    ASSERT_TRUE(Sales().GetSale<SaleEnergy>()->IsActive());
    // Two hours after the last offer and with nothing bought that day, neither cooldown nor quota
    // applies, and the running energy sale is the one obstacle left.
    EXPECT_FALSE(offered(nextDay + 26 * 3600));
}

TEST_F(SalesTest, TheFlashSaleControlsGoThroughTheConfirmStep) {
    // Without both of these the spawn check would refuse, and the controls could not be reached.
    DataWrapperTutorialDialog::CompleteDialog(FlashSale::ENERGY_DIALOG);
    DataWrapperTutorialDialog::CompleteTutorial(FlashSale::ENERGY_TUTORIAL);
    FlashSale* flash = FlashSale::Instance();
    flash->CheckSpawn();
    ASSERT_TRUE(flash->IsActive());
    Seconds(0.6);
    EXPECT_TRUE(flash->mainPopup.Get()->activeSelf());
    EXPECT_FALSE(flash->confirmPopup.Get()->activeSelf());
    // Closing the main popup does not end the offer; it leads to the question first, and the close
    // button is hidden while that is open.
    flash->OnClickClose();
    Seconds(0.6);
    EXPECT_FALSE(flash->mainPopup.Get()->activeSelf());
    EXPECT_TRUE(flash->confirmPopup.Get()->activeSelf());
    EXPECT_FALSE(flash->btnCloseMainPanel.Get()->activeSelf());
    // Closing the question goes back to the offer and brings its close button back.
    flash->OnClickCloseConfirmPopup();
    Seconds(0.3);
    EXPECT_TRUE(flash->mainPopup.Get()->activeSelf());
    EXPECT_TRUE(flash->btnCloseMainPanel.Get()->activeSelf());
    EXPECT_FALSE(flash->confirmPopup.Get()->activeSelf());
    flash->OnClickClose();
    Seconds(0.6);
    // Saying no is the step that really ends the offer.
    flash->OnClickNo();
    Seconds(0.6);
    EXPECT_FALSE(flash->IsActive());
}

TEST_F(SalesTest, ThePopupShowsTheLastSaleMovesToTheFirstAndClosesWithItsLastSale) {
    Store("SaleGemQuest", SaleGemQuest::FOLLOW_UP_PACK, 10);
    Store("SaleGem", "sale_gem_t0", 10);
    // Has 2 s left, so of the three running sales this one ends during the test.
    Store("SaleEnergy", "sale_energy_1", kDayLife - 2);
    SaleCollectionPanel& sales = Remake();
    ASSERT_EQ(sales.GetTotalActiveSale(), 3);
    sales.Show(nullptr);
    EXPECT_EQ(sales.currentPanelIndex, 2);
    EXPECT_TRUE(sales.salePanels[2].Get()->gameObject()->activeSelf());
    EXPECT_FALSE(sales.salePanels[0].Get()->gameObject()->activeSelf());
    // Nothing has ended; the message by itself makes the popup move from the last running sale to
    // the first.
    bus->SendMessage(Message::Of<ZelMessageType::OnSaleDeactivate>());
    EXPECT_EQ(sales.currentPanelIndex, 0);

    // The energy sale ends by its countdown: the popup stays on the others.
    SetNow(TimeManager::UnixTimeNow() + 2);
    Seconds(3.5);
    EXPECT_TRUE(Open());
    EXPECT_EQ(StoredPack("SaleEnergy"), "");
    EXPECT_EQ(sales.GetTotalActiveSale(), 2);

    // The last sales end while it is open: it closes and its close callbacks run once.
    sales.OnClickClose();
    Seconds(0.6);
    int closed = 0;
    // Asks for a panel whose sale has ended. The popup still opens, since other sales run, and
    // then corrects its index.
    sales.Show<SaleEnergy>([&] { ++closed; });
    ASSERT_TRUE(Open());
    Frames(2);
    EXPECT_EQ(sales.currentPanelIndex, 0)
        << "a panel without a sale moves the popup to the first running one";
    // Ends a sale that is not the one on show, which must not close the popup.
    sales.GetSale<SaleGem>()->Hide();
    Frames(2);
    EXPECT_TRUE(Open());
    sales.GetSale<SaleGemQuest>()->HideAfterBuy();
    Frames(2);
    Seconds(0.6);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
    // A late message to a popup that has already closed must not run its callbacks again.
    bus->SendMessage(Message::Of<ZelMessageType::OnSaleDeactivate>());
    EXPECT_EQ(closed, 1);
}

TEST_F(SalesTest, TheHudIconCountsTheSalesAndFollowsTheEarliestEnd) {
    Frames(1);
    SaleCollectionController& icon = Icon();
    Seconds(0.4);
    EXPECT_FALSE(icon.icon.Get()->activeSelf());

    // This sale is 172800 - 86400 + 50 = 86450 s old and has 86350 s left. The energy sale has
    // 86400 - 100 = 86300 s left, so it ends 50 s earlier.
    Store("SaleGem", "sale_gem_t0", kGemLife - kDayLife + 50);
    Store("SaleEnergy", "sale_energy_1", 100); // ends first
    Remake();
    icon.CheckIconActive();
    EXPECT_TRUE(icon.icon.Get()->activeSelf());
    EXPECT_EQ(static_cast<std::string>(icon.textCount.Get()->text), "2");
    // The index counts running sales only: gems 0, energy 1. In the popup's own list the energy
    // sale stands at 2.
    EXPECT_EQ(icon.targetIndex, 1);
    Frames(1);
    // 86300 s were left when the sale was read, and the text shown a frame later is one second
    // lower: 86400 - 101 = 86299.
    EXPECT_EQ(static_cast<std::string>(icon.textCountDown.Get()->text), Utils::FormatTimeDay(kDayLife - 101));

    // Equal times left: the earlier sale in list order counts.
    Store("SaleGem", "sale_gem_t0", kGemLife - kDayLife + 100);
    Store("SaleEnergy", "sale_energy_1", 100);
    Remake();
    icon.CheckIconActive();
    EXPECT_EQ(icon.targetIndex, 0);

    Sales().GetSale<SaleGem>()->Hide();
    Sales().GetSale<SaleEnergy>()->Hide();
    // No CheckIconActive() here: the icon has to follow the end of the sales by itself.
    Frames(2);
    EXPECT_FALSE(icon.icon.Get()->activeSelf()) << "hidden at a count of 0";
}

TEST_F(SalesTest, TheStarterPackSwitchesOnceEvenWhenItsPanelWasNeverShown) {
    // 2 s are left, and the gem sale beside it keeps the popup open after the starter has ended.
    Store("SaleGemQuest", SaleGemQuest::STARTER_PACK, kDayLife - 2);
    Store("SaleGem", "sale_gem_t0", 10);
    SaleCollectionPanel& sales = Remake();
    sales.Show(nullptr);
    ASSERT_EQ(sales.currentPanelIndex, 1) << "the gem sale is shown; the quest gem panel never was";
    SetNow(TimeManager::UnixTimeNow() + 2);
    Seconds(4.5);
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSaleQuestTimeOut), 1u);
    // The preference marks that the switch has been made; it is stored, so it also holds for a
    // popup made later.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SaleCollectionPanel::FIRST_SHOW_KEY), 1);
    EXPECT_EQ(StoredPack("SaleGemQuest"), SaleGemQuest::FOLLOW_UP_PACK);
    EXPECT_TRUE(sales.GetSale<SaleGemQuest>()->IsActive());
    // The follow-up begins a full day of its own and does not inherit the starter's used-up time.
    EXPECT_EQ(sales.GetSale<SaleGemQuest>()->GetTimeLeftInSecond(), kDayLife);
    EXPECT_TRUE(sales.iconGroup[0].btn.Get()->activeSelf()) << "its tab comes back with the follow-up";

    // The starter again later: its end sends nothing a second time.
    sales.OnClickClose();
    Seconds(0.6);
    Store("SaleGemQuest", SaleGemQuest::STARTER_PACK, kDayLife - 2);
    // The pack is handed to the live panel and the popup is not made again, so the ending comes
    // from the countdown once more and not from the start-up rule.
    sales.GetSale<SaleGemQuest>()->SetActivePack(packs->GetPackByName(SaleGemQuest::STARTER_PACK));
    sales.Show(nullptr);
    SetNow(TimeManager::UnixTimeNow() + 2);
    Seconds(4.5);
    // Still 1: the mark set by the first switch holds back a second message.
    EXPECT_EQ(recorder.Count(ZelMessageType::OnSaleQuestTimeOut), 1u);
}

} // namespace

namespace {

TEST_F(SalesTest, APurchaseEndsItsSaleAndCountsTowardsTheFlashSalesDay) {
    Store("SaleEnergy", "sale_energy_1", 10);
    Store("SaleGemQuest", SaleGemQuest::STARTER_PACK, 10);
    SaleCollectionPanel& sales = Remake();
    sales.Show(nullptr);
    ASSERT_TRUE(Open());
    // The buttons report the granted purchase as the purchase processor does.
    sales.GetSale<SaleEnergy>()->buttonBuy.Get()->RaisePurchaseCompleted("sale_energy_1");
    EXPECT_EQ(StoredPack("SaleEnergy"), "");
    EXPECT_EQ(Stamp("SaleEnergy"), 0);
    // Brings the quest gem panel up without the leaving animation before its button reports.
    sales.ActivatePopupInstantly(0);
    sales.GetSale<SaleGemQuest>()->buttonBuy.Get()->RaisePurchaseCompleted(SaleGemQuest::STARTER_PACK);
    // A purchase removes the keys, whereas the same sale run out by its countdown keeps them. A
    // bought offer therefore leaves nothing for a later start-up to restart.
    EXPECT_EQ(StoredPack("SaleGemQuest"), "") << "bought, the quest gem sale's keys go too";
    Frames(2);
    Seconds(0.6);
    EXPECT_FALSE(Open());

    DataWrapperTutorialDialog::CompleteDialog(FlashSale::ENERGY_DIALOG);
    DataWrapperTutorialDialog::CompleteTutorial(FlashSale::ENERGY_TUTORIAL);
    FlashSale* flash = FlashSale::Instance();
    flash->CheckSpawn();
    ASSERT_TRUE(flash->IsActive());
    // The button of the confirm step reports here, and its purchase counts for the day like one
    // made in the main popup.
    flash->buttonBuyConfirm.Get()->RaisePurchaseCompleted("flash_energy_1");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FlashSale::BOUGHT_TODAY_KEY), 1);
    EXPECT_FALSE(flash->IsActive()) << "closed after the purchase";
}

TEST_F(SalesTest, ATabTapPlaysTheOldPanelOutBeforeItGoesAndTheNewOneInOnTheNextFrame) {
    Store("SaleGem", "sale_gem_t0", 10);
    Store("SaleEnergy", "sale_energy_1", 10);
    SaleCollectionPanel& sales = Remake();
    sales.Show(nullptr);
    ASSERT_EQ(sales.currentPanelIndex, 2);
    engine::GameObject* gem = sales.salePanels[1].Get()->gameObject();
    engine::GameObject* energy = sales.salePanels[2].Get()->gameObject();
    sales.ActivatePopup(1);
    // The index changes at once although neither panel has moved yet, so it runs ahead of what is
    // active on screen.
    EXPECT_EQ(sales.currentPanelIndex, 1);
    EXPECT_TRUE(energy->activeSelf()) << "the old panel leaves through its clip";
    EXPECT_FALSE(gem->activeSelf());
    Frames(2);
    EXPECT_TRUE(gem->activeSelf());
    // The clip's own length decides when the old panel goes; the 0.05 s on top gets past the last
    // frame.
    Seconds(sales.disaapearClip.length + 0.05);
    EXPECT_FALSE(energy->activeSelf());

    // Back before the clip ends: the panel stays.
    sales.ActivatePopup(2);
    Frames(2);
    // Two taps without a frame between them. The first sets the energy panel leaving and the
    // second takes it back, so its pending switch-off must be dropped, and so must the gem panel's
    // pending entry.
    sales.ActivatePopup(1);
    sales.ActivatePopup(2);
    Seconds(sales.disaapearClip.length + 0.05);
    EXPECT_TRUE(energy->activeSelf());
    EXPECT_FALSE(gem->activeSelf());
}

} // namespace
