// Where a harvest the player cannot pay for leads, by the price's item, and that the retry after a bought
// item waits a frame and is dropped when the harvested object has gone.
#include "objects/harvest/HarvestShortfall.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/io/PlayerPrefs.h"
#include "ui/InterfaceFixture.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IMissingItemPanel.h"

#include <string>

using namespace game;

namespace {

// Stands in for the missing-item popup: remembers what it was asked to sell.
class MissingItemProbe : public BasePopup<MissingItemProbe, IMissingItemPanel> {
public:
    std::string itemId;
    int amount = 0;
    std::function<void()> onClick;
    void Show(const std::string& item, int count, std::function<void()> click) override {
        itemId = item;
        amount = count;
        onClick = std::move(click);
    }
};

// Loads an island whose only popup is the probe, so a test can read what a shortfall asked to sell
// and press the buy button by calling onClick.
class HarvestShortfallTest : public testsupport::InterfaceFixture {
protected:
    HarvestShortfallTest() {
        // The popup is found by name: this string and the one given to TemplateOf below must
        // match, and the template must be registered before the island loads.
        engine.RegisterTemplate("MissingItemProbe", [](engine::GameObject* parent) {
            auto* root = engine::GameObject::Create("MissingItemProbe", parent);
            root->AddComponent<MissingItemProbe>();
            return root;
        });
        Boot();
        LoadIsland({MissingItemProbe::TemplateOf("MissingItemProbe")});
        // Starts as "true" so that a later "false" shows the energy path was taken.
        engine::PlayerPrefs::SetString(UIPlay::NOTI_ENERGY_PREF, "true");
        host = engine::GameObject::Create("Harvested");
    }
    void Follow(const CountObject& price) {
        // The callback only counts; host is the object whose life decides whether a retry still
        // runs.
        HarvestShortfall::Follow(price, *host, [this] { ++retries; });
    }
    engine::GameObject* host = nullptr;
    int retries = 0;
};

TEST_F(HarvestShortfallTest, EachPriceItemLeadsToItsOwnPath) {
    struct Case {
        const char* item;
        bool gemPath, energyPath, itemPopup;
    };
    for (const Case c : {Case{"ss_001", true, false, false}, Case{"ss_000", false, true, false},
                         Case{"r_101", false, false, true}, Case{"x", false, false, false}}) {
        log.Clear();
        engine::PlayerPrefs::SetString(UIPlay::NOTI_ENERGY_PREF, "true");
        // No probe may exist yet in the first rounds, hence the null check.
        if (MissingItemProbe* probe = MissingItemProbe::ExistingInstance()) probe->itemId.clear();
        Follow({c.item, 3});
        EXPECT_EQ(log.Contains("gem shortfall"), c.gemPath) << c.item;
        EXPECT_EQ(engine::PlayerPrefs::GetString(UIPlay::NOTI_ENERGY_PREF), "true")
            << c.item << ": the energy path waits a frame";
        // Until this frame has passed, the preference must still read "true" for the energy item
        // as well, so it is checked both before and after.
        Frames(1);
        EXPECT_EQ(engine::PlayerPrefs::GetString(UIPlay::NOTI_ENERGY_PREF) == "false", c.energyPath)
            << c.item;
        // A missing probe counts as no popup, so the rows that expect none pass whether or not an
        // instance was ever made.
        const MissingItemProbe* probe = MissingItemProbe::ExistingInstance();
        EXPECT_EQ(probe != nullptr && probe->itemId == c.item, c.itemPopup) << c.item;
    }
    EXPECT_EQ(retries, 0) << "nothing retries without a purchase";
}

TEST_F(HarvestShortfallTest, TheMissingItemPopupSellsWhatIsLackingAndTheRetryWaitsAFrame) {
    // One of the three is already owned, so the popup is asked for 3 - 1 = 2: the lack, not the
    // price.
    DataWrapperItem::AddItem("r_101", 1, false);
    Follow({"r_101", 3});
    MissingItemProbe* probe = MissingItemProbe::ExistingInstance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->amount, 2);
    // Stands for a finished purchase. The retry is only queued here, so the counter is still 0
    // until the next frame.
    probe->onClick();
    EXPECT_EQ(retries, 0);
    Frames(1);
    EXPECT_EQ(retries, 1);

    // Bought after the harvested object has gone: nothing is retried.
    Follow({"r_101", 3});
    // The probe still holds the click callback of the second shortfall. The frame after Destroy
    // lets the object go before that callback is used.
    engine::Object::Destroy(host);
    Frames(1);
    probe->onClick();
    // One frame more than the earlier retry needed, so a late retry would be seen as well.
    Frames(2);
    EXPECT_EQ(retries, 1);
}

} // namespace
