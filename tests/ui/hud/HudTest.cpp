// The HUD: its count-ups read back from the shown numbers, the two-phase experience across a level-up, the
// storage warning, the free-energy offer with its timer and reward, the gem path through the sales and the
// shop, and the shop's hold on the HUD and the flying icons.
#include "InterfaceFixture.h"
#include "core/container/Message.h"
#include "core/pool/ObjectPool.h"
#include "data/records/sheets/AdsSettings.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/IAdsInterface.h"
#include "liveops/panels/ShopPanel.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleEnergy.h"
#include "liveops/sales/SaleGem.h"
#include "liveops/sales/SaleGemQuest.h"
#include "ui/framework/ItemProp.h"
#include "ui/hud/ReduceUIWhileActive.h"
#include "ui/panels/buildmenu/BuildingUI.h"

#include <string>

using namespace game;

namespace {

// Drives the HUD, its shop and its sale popup on a booted island, and judges them by what the
// player would see: texts, bars, and which objects are active. The fixture lays down static flags,
// sheet data and templates first, boots, loads the island with a scripted ad provider, and finally
// gives the HUD its widgets and wakes it again. Tests then change the stored data, send the data
// message, and step time to points just before and just after an expected change. Sales are
// started by writing their stored keys and handing the panel its pack. The clock stands at this
// constant unless a test moves it, and the started sales are stamped with it.
constexpr std::int32_t kNow = testsupport::kAccessorNow;

// The result of RectTransform::Of is dropped; it is called for its effect on the new object, so
// that UI nodes are set up alike.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}

// A provider whose rewarded video is ready when the test says so; the test pays or closes it.
class ScriptedProvider : public engine::Component, public IAdsInterface {
public:
    // Read afresh at each query, so a test can flip it between two data messages.
    bool videoReady = false;
    // Holds the reward callback of the last video shown. It is not cleared when called, which lets
    // a test report the same view twice.
    std::function<void()> earn;
    bool IsVideoRewardAdsReady() override { return videoReady; }
    void LoadRewardedVideo() override {}
    // Shows nothing and pays nothing: the reward callback is kept for the test to run, and the
    // second callback is dropped.
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()>) override {
        earn = std::move(onUserEarnedReward);
    }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

// Template names must match those given to TemplateOf and ObjectTemplate, and registration comes
// before the boot and the island load that use them.
void RegisterTemplates(engine::Engine& engine) {
    engine.RegisterTemplate(ItemProp::TEMPLATE_NAME, [](engine::GameObject* parent) {
        auto* go = Node(ItemProp::TEMPLATE_NAME, parent);
        go->AddComponent<ItemProp>()->icon = go->AddComponent<engine::Image>();
        return go;
    });
    engine.RegisterTemplate("ShopPanel", [](engine::GameObject* parent) {
        auto* root = Node("ShopPanel", parent);
        auto* shop = root->AddComponent<ShopPanel>();
        shop->popup = Node("Popup", root);
        shop->textGem = TextOn("Gem", root);
        return root;
    });
    engine.RegisterTemplate("SaleCollectionPanel", [](engine::GameObject* parent) {
        auto* root = Node("SaleCollectionPanel", parent);
        auto* sales = root->AddComponent<SaleCollectionPanel>();
        sales->popup = Node("Popup", root);
        // The order fixes the index of each sale: 0 quest gems, 1 gems, 2 energy. The tabs below
        // and currentPanelIndex use the same numbers.
        sales->salePanels = {Node("SaleGemQuest", root)->AddComponent<SaleGemQuest>(),
                             Node("SaleGem", root)->AddComponent<SaleGem>(),
                             Node("SaleEnergy", root)->AddComponent<SaleEnergy>()};
        // The bodies wait hidden; the popup shows one at a time.
        for (const auto& sale : sales->salePanels)
            sale.Get()->gameObject()->SetActive(false);
        // One tab for each sale panel, in the same order; adding a panel above means raising this
        // bound.
        for (int i = 0; i < 3; ++i) {
            SaleCollectionPanel::SaleIconGroup tab;
            tab.btn = Node("Tab", root);
            tab.textSale = TextOn("Sale", tab.btn.Get());
            tab.textCountDown = TextOn("CountDown", tab.btn.Get());
            sales->iconGroup.push_back(tab);
        }
        return root;
    });
    engine.RegisterTemplate("Hint", [](engine::GameObject* parent) { return Node("Hint", parent); });
    engine.RegisterTemplate("BuildingUI", [](engine::GameObject* parent) {
        auto* root = Node("BuildingUI", parent);
        root->AddComponent<BuildingUI>();
        return root;
    });
}

class HudTest : public testsupport::InterfaceFixture {
protected:
    HudTest() {
        // These flags are static and outlive a fixture, so a sale pushed in an earlier test would
        // otherwise count as already shown in this one.
        SaleGem::hasShowPanel = false;
        SaleGemQuest::hasShowPanel = false;
        SaleEnergy::hasShowPanel = false;
        // Filled before the island loads, because the ads controller is handed the address of this
        // member and not a copy.
        settings.adsSettings = {{"energy", 5, 600}, {"default", 2, 60}};
        // The island list's quest opens at level 3 (sheets are ordered by id, so it goes last).
        sheets["ConfigQuests_1"].insert(
            sheets["ConfigQuests_1"].rfind(']'),
            R"(,{"id":"qs_daophu1","mapId":1,"unlockLevel":3,"previous":[],"exp":1,
                                             "rewards":[]})");
        RegisterTemplates(engine);
        Boot();
        engine.Construct([] {
            auto* pool = engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
            pool->startupPools = {{5, ObjectTemplate{ItemProp::TEMPLATE_NAME}}};
        });
        LoadIsland(
            {ShopPanel::TemplateOf("ShopPanel"), SaleCollectionPanel::TemplateOf("SaleCollectionPanel"),
             BuildingUI::TemplateOf("BuildingUI")},
            {}, [this] {
                auto* root = engine::GameObject::Create("AdsController");
                // Nothing here hands the provider to the controller. It is placed under the
                // controller's object before the controller is added, and that arrangement has to
                // stay.
                provider = engine::GameObject::Create("Provider", root)->AddComponent<ScriptedProvider>();
                ads = root->AddComponent<AdsController>();
                ads->segmentSettings = [this] { return &settings; };
            });
        // Must follow the island load, whose callback sets both the ads pointer and the source of
        // its settings.
        ads->LoadAdsData();
        DressHud();
    }
    // Clears the flags again, so a later fixture that does not reset them itself starts clean as
    // well.
    ~HudTest() override {
        SaleGem::hasShowPanel = false;
        SaleGemQuest::hasShowPanel = false;
        SaleEnergy::hasShowPanel = false;
    }

    // The fixture's HUD gets its texts, bars and ad button, then wakes again as a scene's HUD does.
    void DressHud() {
        UIPlay& hud = Hud();
        engine::GameObject* root = hud.gameObject();
        hud.textCurrency = TextOn("TextCurrency", root);
        hud.textLevel = TextOn("TextLevel", root);
        hud.textExp = TextOn("TextExp", root);
        hud.textEnergy = TextOn("TextEnergy", root);
        hud.textEnergyCountdown = TextOn("TextEnergyCountdown", root);
        hud.textQuantity = TextOn("TextQuantity", root);
        hud.sliderQuantity = Node("SliderQuantity", root)->AddComponent<engine::Slider>();
        hud.sliderExp = Node("SliderExp", root)->AddComponent<engine::Slider>();
        hud.sliderEnergy = Node("SliderEnergy", root)->AddComponent<engine::Slider>();
        hud.panelEnergyCountDown = Node("PanelEnergyCountDown", root);
        hud.btnAds = Node("BtnAds", root);
        hud.adsCooldown = Node("AdsCooldown", hud.btnAds.Get())->AddComponent<engine::Image>();
        // The widgets were attached after the HUD had first woken, so it has to wake once more
        // with them in place.
        Reactivate();
    }
    // Switching the object off and on makes the HUD read its stored state again; tests that change
    // a preference or a level use it for the same reason. The frame lets work put off by the
    // wake-up finish.
    void Reactivate() {
        Hud().gameObject()->SetActive(false);
        Hud().gameObject()->SetActive(true);
        Frames(1);
    }

    static std::string Shown(const engine::WeakRef<engine::Text>& text) { return text.Get()->text; }
    // The flag asks for the values to be written at once; without it a rise is counted up. The
    // plain setters used in these tests need this message before the HUD shows their value.
    void DataChanged(bool instant = false) {
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>({instant}));
    }
    // Looks at the button's own switch only, so a hidden parent does not matter.
    bool AdsShown() { return Hud().btnAds.Get()->activeSelf(); }

    // Starts the sale S on its stored pack `packName`, now.
    template <class S> void StartSale(const char* packName) {
        // Both halves of a sale are set: the stored pack and start stamp, and the pack held by the
        // live panel. The stamp is kNow, so the clock must not have moved far from it or the last
        // check fails. A failed ASSERT leaves just this helper, and the calling test runs on.
        SaleCollectionPanel* sales = SaleCollectionPanel::Instance();
        ASSERT_NE(sales, nullptr);
        S* sale = sales->GetSale<S>();
        ASSERT_NE(sale, nullptr);
        engine::PlayerPrefs::SetString(sale->SaleKey(), packName);
        engine::PlayerPrefs::SetInt(sale->TimeStampKey(), kNow);
        sale->SetActivePack(packs->GetPackByName(packName));
        ASSERT_TRUE(sale->IsActive());
    }
    static bool IsOpen(engine::Component* popup) {
        // A popup that was never made counts as closed, so callers can pass ExistingInstance()
        // without making one by asking.
        return popup != nullptr && popup->gameObject()->activeSelf();
    }

    AdsSettings settings;
    AdsController* ads = nullptr;
    ScriptedProvider* provider = nullptr;
};

TEST_F(HudTest, ACountUpWaitsOneSecondThenRunsATenthOfASecondPerUnitUpToThreeSeconds) {
    struct Case {
        int earned;
        double counting; // seconds of counting after the delay
    };
    // The two rows lie on either side of the cap: 5 units take 5 x 0.1 = 0.5 s, while 100 units
    // would take 10 s and are held to 3 s.
    for (const Case c : {Case{5, 0.5}, Case{100, 3.0}}) {
        DataWrapperItem::SetGem(40);
        // Puts the text back to 40 without counting, so the second row does not start from the
        // first row's result.
        DataChanged(true);
        ASSERT_EQ(Shown(Hud().textCurrency), "40");
        DataWrapperItem::AddItem(DataWrapperItem::GEM, c.earned); // sends OnDataChange
        const std::string target = std::to_string(40 + c.earned);
        Seconds(0.95);
        EXPECT_EQ(Shown(Hud().textCurrency), "40") << c.earned << " gems: the text keeps its value for 1 s";
        // The steps add up to chosen moments. For 5 gems the checks fall at 0.95 s, 1.25 s
        // (halfway), 1.45 s and 1.55 s, around an end at 1.5 s; for 100 gems at 0.95, 2.5, 3.95
        // and 4.05 s, around an end at 4 s.
        Seconds(0.05 + c.counting * 0.5);
        const int halfway = std::stoi(Shown(Hud().textCurrency));
        EXPECT_GT(halfway, 40) << c.earned << " gems: counting";
        EXPECT_LT(halfway, 40 + c.earned) << c.earned << " gems: not done halfway";
        Seconds(c.counting * 0.5 - 0.05);
        EXPECT_NE(Shown(Hud().textCurrency), target)
            << c.earned << " gems: still counting just before the end";
        Seconds(0.1);
        EXPECT_EQ(Shown(Hud().textCurrency), target)
            << c.earned << " gems: done after " << c.counting << " s";
    }
}

TEST_F(HudTest, ALowerValueShowsAtOnceAndAnInstantChangeStopsTheCountUps) {
    DataWrapperItem::SetEnergy(50);
    DataWrapperItem::SetGem(10);
    DataChanged(true);
    DataWrapperItem::SetEnergy(45);
    DataChanged();
    EXPECT_EQ(Shown(Hud().textEnergy), "45/" + std::to_string(DataWrapperInfo::MaxEnergy())) << "spending";

    DataWrapperItem::SetGem(60);
    DataChanged();
    // From 10 to 60 is 50 units, capped at 3 s after the 1 s delay, so at 1.5 s the count is well
    // under way.
    Seconds(1.5);
    ASSERT_NE(Shown(Hud().textCurrency), "60");
    DataChanged(true);
    EXPECT_EQ(Shown(Hud().textCurrency), "60") << "[true] writes at once";
    DataWrapperItem::SetGem(20);
    DataChanged(true);
    // Longer than a whole delay and count of 4 s, so a count-up that had survived would have shown
    // itself by now.
    Seconds(5);
    EXPECT_EQ(Shown(Hud().textCurrency), "20") << "the stopped count-up writes nothing later";
}

TEST_F(HudTest, ALevelUpFillsTheOldBarThenChangesTheLevelAndRefillsFromZeroWithoutDelay) {
    DataWrapperInfo::SetLevel(1);
    DataWrapperInfo::SetExp(80);
    DataChanged(true);
    ASSERT_EQ(Shown(Hud().textExp), "80/100");

    DataWrapperInfo::SetLevel(2);
    DataWrapperInfo::SetExp(30);
    // One message carries both the new level and the new experience. The HUD has to tell from the
    // level it still shows that the old bar must be filled first.
    DataChanged();
    Seconds(0.95);
    EXPECT_EQ(Shown(Hud().textLevel), "1");
    EXPECT_EQ(Shown(Hud().textExp), "80/100") << "the delay";
    // Now at 2.85 s. The old bar needs 100 - 80 = 20 units, so it fills from 1 s to 3 s.
    Seconds(1.9); // 20 units: 2 s of counting
    EXPECT_EQ(Shown(Hud().textLevel), "1") << "the level changes only once the old bar is full";
    EXPECT_GT(std::stoi(Shown(Hud().textExp)), 80);
    // Now at 3.05 s, just past the fill. Only 0.05 s of the second count has run, hence a number
    // still below 5.
    Seconds(0.2);
    EXPECT_EQ(Shown(Hud().textLevel), "2");
    EXPECT_LT(std::stoi(Shown(Hud().textExp)), 5) << "the new bar starts from 0 at once";
    // Now at 6.05 s. A second delay of 1 s would have pushed the end from 6 s to 7 s and failed
    // the next check.
    Seconds(3.0); // 30 units: 3 s, no second delay
    EXPECT_EQ(Shown(Hud().textExp), "30/100");
    EXPECT_FLOAT_EQ(Hud().sliderExp.Get()->value(), 0.3f);
}

TEST_F(HudTest, StorageTurnsRedWithItsBarFromEightyPercent) {
    DataWrapperInfo::SetMaxInventory(100);
    struct Case {
        int count;
        const char* text;
        // Whether the bar's object is active, not how far it is filled.
        bool bar;
    };
    for (const Case c : {Case{79, "79/100", false}, Case{80, "<color=red>80</color>/100", true},
                         Case{100, "<color=red>100</color>/100", true}}) {
        DataWrapperItem::SetInventoryCount(c.count);
        DataChanged(true);
        EXPECT_EQ(Shown(Hud().textQuantity), c.text) << c.count;
        EXPECT_EQ(Hud().sliderQuantity.Get()->gameObject()->activeSelf(), c.bar) << c.count;
    }
    // A count-up reads the shown number back through the tags.
    DataWrapperItem::SetInventoryCount(90);
    DataChanged();
    Seconds(2.1);
    EXPECT_EQ(Shown(Hud().textQuantity), "<color=red>90</color>/100");
}

TEST_F(HudTest, TheFreeEnergyOfferNeedsLowEnergyOrTheSwitchAndAReadyVideoThenCoolsDown) {
    Remote("should_energy_ads_always_show", "false");
    // The video is ready here, so that energy 21 alone is what keeps the offer away. The next step
    // turns this round: energy 20 meets the limit and the missing video is what blocks.
    provider->videoReady = true;
    DataWrapperItem::SetEnergy(21);
    DataChanged();
    EXPECT_FALSE(AdsShown()) << "energy 21, switch off";

    provider->videoReady = false;
    DataWrapperItem::SetEnergy(20);
    DataChanged();
    EXPECT_FALSE(AdsShown()) << "no video ready";

    provider->videoReady = true;
    DataChanged();
    ASSERT_TRUE(AdsShown()) << "energy 20 with a video ready";
    // Half of the 30 s offer, so the fill stands near 0.5; the tolerance covers the frame steps.
    Seconds(15);
    EXPECT_NEAR(Hud().adsCooldown.Get()->fillAmount(), 0.5f, 0.05f);
    EXPECT_TRUE(AdsShown());
    // Makes 30.1 s in all, just past the end of the offer.
    Seconds(15.1);
    EXPECT_FALSE(AdsShown()) << "30 s of offer";
    EXPECT_GT(ads->GetAdsCooldownSecond(UIPlay::ADS_PLACEMENT), 0) << "the placement cools down";
    EXPECT_EQ(ads->GetAdsCount(UIPlay::ADS_PLACEMENT), 0) << "without a view counted";
    // Energy is still 20 and the video still ready, which leaves the cooldown as the reason for
    // staying hidden.
    DataChanged();
    EXPECT_FALSE(AdsShown()) << "not again while it cools down";
}

TEST_F(HudTest, TheRemoteSwitchOffersTheAdAboveTwentyAndAPaidViewGrantsTheRewardOnce) {
    Remote("should_energy_ads_always_show", "true");
    provider->videoReady = true;
    DataWrapperItem::SetEnergy(500);
    DataChanged();
    ASSERT_TRUE(AdsShown());

    const int reward = FirebaseServiceController::GetAdsReward("energy").intValue;
    // A reward of 0 would let the energy checks below pass without a grant.
    ASSERT_GT(reward, 0);
    // The click reaches the provider's ShowVideoAds, which stores the callback used below.
    Hud().OnClickWatchAdsBtn();
    Frames(1);
    EXPECT_FALSE(AdsShown()) << "hidden on the next frame";
    EXPECT_EQ(DataWrapperItem::Energy(), 500) << "nothing before the pay-out";
    // Calling an empty std::function throws, so the test stops here if no video was asked for.
    ASSERT_TRUE(provider->earn);
    provider->earn();
    EXPECT_EQ(DataWrapperItem::Energy(), 500 + reward);
    EXPECT_EQ(ads->GetAdsCount(UIPlay::ADS_PLACEMENT), 1);
    // Neither the energy nor, by the same guard, a second reward may follow from the repeated
    // report.
    provider->earn();
    EXPECT_EQ(DataWrapperItem::Energy(), 500 + reward) << "a provider reporting twice pays once";
}

TEST_F(HudTest, TheEnergyDotFollowsItsPreferenceAndTheAddEnergyButtonClearsIt) {
    // The preference is the text "true" or "false", not a number, and the HUD picks it up when it
    // wakes.
    engine::PlayerPrefs::SetString(UIPlay::NOTI_ENERGY_PREF, "true");
    Reactivate();
    EXPECT_TRUE(Hud().notiEnergy.Get()->activeSelf());
    Hud().OnClickAddEnergy();
    EXPECT_FALSE(Hud().notiEnergy.Get()->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetString(UIPlay::NOTI_ENERGY_PREF), "false");
    EXPECT_TRUE(IsOpen(BuildingUI::ExistingInstance())) << "no energy sale: the energy tab";
}

TEST_F(HudTest, TheGemPathPushesEachSaleOnceARunThenOpensTheShop) {
    // The four cases, each from a fresh run's flags; the quest sale wins a tie in percentages.
    struct Case {
        const char* name;
        // A null pack in either pointer means that this sale does not run in the row.
        const char* questPack; // none: not running
        const char* gemPack;
        bool questFirst; // the first tap opens the quest sale (else the gem sale, or the shop without sales)
    };
    const Case cases[] = {
        {"both, quest at least as high", SaleGemQuest::STARTER_PACK, "sale_gem_t0", true},
        {"both, gem higher", SaleGemQuest::FOLLOW_UP_PACK, "sale_gem_t0", false},
        {"only the quest sale", SaleGemQuest::STARTER_PACK, nullptr, true},
        {"only the gem sale", nullptr, "sale_gem_t0", false},
        {"neither", nullptr, nullptr, false},
    };
    SaleCollectionPanel* sales = SaleCollectionPanel::Instance();
    ASSERT_NE(sales, nullptr);
    for (const Case& c : cases) {
        SaleGem::hasShowPanel = false;
        SaleGemQuest::hasShowPanel = false;
        for (const char* key : {"SaleGemQuest", "SaleGem"})
            engine::PlayerPrefs::SetString(key, "");
        // Clearing the stored key does not reach the live panel, which keeps its pack in memory;
        // without this a sale from the previous row would still run.
        sales->GetSale<SaleGemQuest>()->SetActivePack(nullptr);
        sales->GetSale<SaleGem>()->SetActivePack(nullptr);
        if (c.questPack) StartSale<SaleGemQuest>(c.questPack);
        if (c.gemPack) StartSale<SaleGem>(c.gemPack);
        const bool anySale = c.questPack || c.gemPack;

        Hud().OnClickAddGem();
        // The panels opened by a tap are judged two frames later, which leaves room for work put
        // off to the next frame.
        Frames(2);
        EXPECT_EQ(IsOpen(sales), anySale) << c.name;
        EXPECT_EQ(IsOpen(ShopPanel::ExistingInstance()), !anySale) << c.name;
        if (anySale) {
            // The flags tell which of the two sales was pushed, since both use the same popup.
            EXPECT_EQ(SaleGemQuest::hasShowPanel, c.questFirst) << c.name;
            EXPECT_EQ(SaleGem::hasShowPanel, !c.questFirst) << c.name;
            sales->OnClickClose();
            EXPECT_TRUE(IsOpen(ShopPanel::ExistingInstance())) << c.name << ": the shop follows the sale";
        }
        ShopPanel::Instance()->OnClickClose();
        // Gives the closing animation time to end; the popups count as open until then, and the
        // second tap needs both closed.
        Seconds(0.6);
        ASSERT_FALSE(IsOpen(ShopPanel::ExistingInstance()));
        ASSERT_FALSE(IsOpen(sales));

        // The second tap in the run: a sale already pushed is not pushed again.
        Hud().OnClickAddGem();
        Frames(2);
        // Two running sales do not always mean two pushes. When the quest sale came first, the gem
        // sale follows on the second tap; when the gem sale came first, the second tap goes
        // straight to the shop although the quest sale was not shown.
        const bool secondSale = c.questPack && c.gemPack && c.questFirst; // the gem sale is still unshown
        EXPECT_EQ(IsOpen(sales), secondSale) << c.name << ": second tap";
        if (secondSale) sales->OnClickClose();
        // ExistingInstance is used so that a shop nobody opened is not made just to be closed.
        if (ShopPanel* shop = ShopPanel::ExistingInstance()) shop->OnClickClose();
        Seconds(0.6);
    }
}

TEST_F(HudTest, TheShopHidesTheHudWhileOpenAndRecyclesEveryFlyingIconWhenItCloses) {
    ShopPanel* shop = ShopPanel::Instance();
    ASSERT_NE(shop, nullptr);
    int closed = 0;
    shop->Show([&] { ++closed; });
    // Adding 100 makes a wrong call visible: if this callback ran as well, or in place of the
    // first, the count would be 101 or 100 and not 1.
    shop->Show([&] { closed += 100; }); // ignored while open
    EXPECT_EQ(Hud().canvasGroup.Get()->alpha, 0);
    const ObjectTemplate icon{ItemProp::TEMPLATE_NAME};
    ItemProp::Spawn(DataWrapperItem::GEM, 5, engine::Vector2{0, 0}, true);
    Seconds(0.2);
    // Some icons have to be in flight at this point, otherwise the count of 0 after closing would
    // prove nothing.
    ASSERT_GT(ObjectPool::CountSpawned(icon), 0);

    shop->OnClickClose();
    Seconds(0.6);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Hud().canvasGroup.Get()->alpha, 1);
    EXPECT_EQ(ObjectPool::CountSpawned(icon), 0) << "every flying icon is back in its pool";
}

TEST_F(HudTest, TheShopCountsItsOwnGemsUp) {
    DataWrapperItem::SetGem(40);
    ShopPanel* shop = ShopPanel::Instance();
    // Opening writes the current gems at once, so the count-up below starts from a known 40.
    shop->Show();
    ASSERT_EQ(static_cast<std::string>(shop->textGem.Get()->text), "40");
    DataWrapperItem::AddItem(DataWrapperItem::GEM, 5);
    // 5 gems take 1 s of delay and 0.5 s of counting, so 1.4 s falls just before the end and 1.6 s
    // just after it.
    Seconds(1.4);
    EXPECT_NE(static_cast<std::string>(shop->textGem.Get()->text), "45");
    Seconds(0.2);
    EXPECT_EQ(static_cast<std::string>(shop->textGem.Get()->text), "45");
    DataWrapperItem::SetGem(40);
    // AddItem sends the data message itself but SetGem does not, so the drop has to be announced
    // by hand.
    DataChanged();
    EXPECT_EQ(static_cast<std::string>(shop->textGem.Get()->text), "40") << "a drop at once";
}

} // namespace

namespace {

TEST_F(HudTest, APanelCarryingTheReducerFadesTheBottomBarOutWhileItIsActive) {
    engine::CanvasGroup* bar = Hud().panelBot.Get();
    // Lets a fade left from start-up finish, so the bar is known to begin at 1.
    Seconds(0.3);
    ASSERT_FLOAT_EQ(bar->alpha, 1);
    auto* panel = Node("CoveringPanel", nullptr);
    // The object is switched off before the component is added, so the reducer first becomes
    // active at the SetActive(true) below and the fade is timed from there.
    panel->SetActive(false);
    panel->AddComponent<ReduceUIWhileActive>();
    panel->SetActive(true);
    // Partway through the fade; the next step brings the total to 0.3 s, when it must be complete.
    Seconds(0.1);
    EXPECT_GT(bar->alpha, 0) << "a fade, not a jump";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(bar->alpha, 0);
    panel->SetActive(false);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(bar->alpha, 1);
}

} // namespace

namespace {

TEST_F(HudTest, TheMapButtonShowsWhenItsQuestCanUnlockAndTheBuildHintWhileItsQuestRuns) {
    DataWrapperInfo::SetLevel(1);
    Reactivate();
    EXPECT_FALSE(Hud().btnMap.Get()->activeSelf()) << "its quest cannot unlock at level 1";
    // 3 is the unlock level of the quest row the fixture adds. Raising the level alone does not
    // refresh the button; it waits for a message naming its quest.
    DataWrapperInfo::SetLevel(3);
    bus->SendMessage(Message::Of<ZelMessageType::OnSpawnNewQuest>({"q1_01"}));
    EXPECT_FALSE(Hud().btnMap.Get()->activeSelf()) << "another quest's news changes nothing";
    bus->SendMessage(Message::Of<ZelMessageType::OnSpawnNewQuest>({UIPlay::MAP_QUEST}));
    EXPECT_TRUE(Hud().btnMap.Get()->activeSelf());

    Hud().passiveTutTemplate = ObjectTemplate{"Hint"};
    // The template is set by now, so the missing quest is the reason why no pointer appears.
    Hud().ShowBottomUI();
    EXPECT_EQ(Hud().passiveTutObject.Get(), nullptr) << "quest q3_01 does not run";
    DataWrapperQuest::ForceUnlockQuest(UIPlay::BUILD_HINT_QUEST);
    ASSERT_NE(DataWrapperQuest::GetQuestState(UIPlay::BUILD_HINT_QUEST), nullptr);
    bus->SendMessage(Message::Of<ZelMessageType::OnSpawnNewQuest>({UIPlay::BUILD_HINT_QUEST}));
    engine::GameObject* hint = Hud().passiveTutObject.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->parent(), Hud().buildIcon.Get());
    EXPECT_EQ(hint->name(), "PassiveTut_1");
    // Repeated calls must find the existing pointer; a new one on each call would pile up on the
    // icon.
    Hud().ShowBottomUI();
    EXPECT_EQ(Hud().passiveTutObject.Get(), hint) << "one pointer";
    DataWrapperTutorialDialog::CompletePassiveTutorial(UIPlay::BUILD_HINT_ID);
    Hud().ShowBottomUI();
    // The pointer is looked for one frame after the call, because a destroyed object need not be
    // gone at once.
    Frames(1);
    EXPECT_EQ(Hud().passiveTutObject.Get(), nullptr) << "a settled hint takes its pointer away";
}

} // namespace

namespace {

TEST_F(HudTest, ASaleReadAtStartUpRebasesOldStampsAndEndsOrRestartsWhenOver) {
    SaleCollectionPanel* sales = SaleCollectionPanel::Instance();
    ASSERT_NE(sales, nullptr);
    SaleGem* gem = sales->GetSale<SaleGem>();
    SaleGemQuest* quest = sales->GetSale<SaleGemQuest>();
    // Stamps written relative to 2000-01-01 become Unix seconds; others stay. Read 100 s after the start,
    // each sale still runs.
    struct Case {
        std::int32_t stored;
        std::int32_t read;
    };
    // 946684800 is the Unix time of 2000-01-01, and 800000000 + 946684800 = 1746684800. The other
    // two rows show values below and above that are left alone: 650000000 is too small to be
    // re-based and 1700000000 is already Unix time.
    for (const Case c :
         {Case{800000000, 1746684800}, Case{650000000, 650000000}, Case{1700000000, 1700000000}}) {
        engine::PlayerPrefs::SetString(gem->SaleKey(), "sale_gem_t0");
        engine::PlayerPrefs::SetInt(gem->TimeStampKey(), c.stored);
        // The clock follows each row, so the sale is 100 s old whichever stamp was read.
        SetNow(c.read + 100);
        gem->Initialize({});
        EXPECT_EQ(engine::PlayerPrefs::GetInt(gem->TimeStampKey()), c.read) << c.stored;
        EXPECT_TRUE(gem->IsActive()) << c.stored;
    }
    // Found over at start-up, the gem sale clears its keys.
    SetNow(1746684800 + 172800);
    gem->Initialize({});
    EXPECT_EQ(engine::PlayerPrefs::GetString(gem->SaleKey()), "");
    EXPECT_FALSE(gem->IsActive());
    SetNow(kNow);

    // The quest gem sale's starter pack turns into its follow-up with a fresh start; the follow-up restarts.
    engine::PlayerPrefs::SetString(quest->SaleKey(), SaleGemQuest::STARTER_PACK);
    // 90000 s is 3600 s more than a day, which puts the one-day sale past its end.
    engine::PlayerPrefs::SetInt(quest->TimeStampKey(), kNow - 90000);
    quest->Initialize({});
    EXPECT_EQ(engine::PlayerPrefs::GetString(quest->SaleKey()), SaleGemQuest::FOLLOW_UP_PACK);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(quest->TimeStampKey()), kNow);
    // The follow-up is aged in the same way. It has no further pack to turn into, so the name
    // stays and just the stamp moves.
    engine::PlayerPrefs::SetInt(quest->TimeStampKey(), kNow - 90000);
    quest->Initialize({});
    EXPECT_EQ(engine::PlayerPrefs::GetString(quest->SaleKey()), SaleGemQuest::FOLLOW_UP_PACK);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(quest->TimeStampKey()), kNow);
    EXPECT_TRUE(quest->IsActive());

    // A stored pack the pack list lacks is logged and leaves the sale inert.
    engine::PlayerPrefs::SetString(gem->SaleKey(), "no_such_pack");
    gem->Initialize({});
    EXPECT_TRUE(log.Contains("No pack name no_such_pack found"));
    EXPECT_FALSE(gem->IsActive());
}

TEST_F(HudTest, TheCollectionOpensOnTheLastRunningSaleMovesOnWhenOneEndsAndClosesWithTheLast) {
    SaleCollectionPanel* sales = SaleCollectionPanel::Instance();
    ASSERT_NE(sales, nullptr);
    // Asking for the collection without a running sale is allowed and leaves the popup closed.
    sales->Show(nullptr);
    EXPECT_FALSE(IsOpen(sales)) << "no sale runs";
    StartSale<SaleGemQuest>(SaleGemQuest::STARTER_PACK);
    StartSale<SaleGem>("sale_gem_t0");
    int closed = 0;
    sales->Show(nullptr);
    Frames(2);
    ASSERT_TRUE(IsOpen(sales));
    // Sales run at indexes 0 and 1, so the choice falls on 1, the highest one, and not on the
    // first.
    EXPECT_EQ(sales->currentPanelIndex, 1) << "the last running sale";
    EXPECT_EQ(static_cast<std::string>(sales->iconGroup[1].textSale.Get()->text), "100%");
    EXPECT_FALSE(sales->iconGroup[2].btn.Get()->activeSelf()) << "no tab for a sale that does not run";
    // Added once the popup is open, so it watches this one closing only.
    sales->onClose.push_back([&] { ++closed; });

    sales->GetSale<SaleGem>()->Hide();
    Frames(2);
    EXPECT_TRUE(IsOpen(sales));
    EXPECT_EQ(sales->currentPanelIndex, 0) << "on to the first running sale";
    sales->GetSale<SaleGemQuest>()->HideAfterBuy();
    // The frames let the popup notice that no sale is left; the time after them covers its closing
    // animation.
    Frames(2);
    Seconds(0.6);
    EXPECT_FALSE(IsOpen(sales)) << "the last sale ending closes the popup";
    EXPECT_EQ(closed, 1);
}

} // namespace
