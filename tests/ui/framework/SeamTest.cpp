// The seams through which the units below the interface reach the HUD and the panels: who fills them, when,
// and that a seam never hands out an object that has gone.
#include "ui/framework/Seam.h"
#include "InterfaceFixture.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IHudCounters.h"
#include "ui/framework/seams/IShortfallPaths.h"

using namespace game;

namespace {

// Checks that code knowing just an interface can reach the popup or HUD behind it, and gets null
// once that object has gone. The fixture registers a popup template and a bare scene before it
// boots; a test then loads the island, asks through the seams, and loads the bare scene to make
// the objects leave. A popup's seam is filled while the popup does not exist yet and makes it on
// request, whereas the HUD's seams hand out a HUD that is already awake.
class IProbeOffer {
public:
    virtual ~IProbeOffer() = default;
    virtual void Open() = 0;
};

class OfferingPopup : public BasePopup<OfferingPopup, IProbeOffer> {
public:
    int opened = 0;
    void Open() override { ++opened; }
};

class SeamTest : public testsupport::InterfaceFixture {
protected:
    SeamTest() {
        engine.RegisterTemplate("Offering", [](engine::GameObject* parent) {
            auto* root = engine::GameObject::Create("Offering", parent);
            root->AddComponent<OfferingPopup>();
            return root;
        });
        engine.RegisterScene("Empty", [] { engine::GameObject::Create("Nothing", nullptr); });
        Boot();
    }

    void LoadEmpty() {
        engine.LoadScene("Empty");
        Frames(1);
    }
};

TEST_F(SeamTest, APopupFillsItsSeamWhenItsTemplateIsAssignedAndIsMadeOnlyWhenAskedFor) {
    EXPECT_FALSE(Seam<IProbeOffer>::IsFilled());
    LoadIsland({OfferingPopup::TemplateOf("Offering")});
    ASSERT_TRUE(Seam<IProbeOffer>::IsFilled()) << "the holder's template assignment fills it";
    EXPECT_EQ(Seam<IProbeOffer>::ExistingInstance(), nullptr) << "filling makes no popup";

    IProbeOffer* offer = Seam<IProbeOffer>::Instance();
    ASSERT_NE(offer, nullptr);
    OfferingPopup* popup = OfferingPopup::ExistingInstance();
    ASSERT_NE(popup, nullptr);
    // The interface part can sit at another address than the popup itself, so the cast adjusts the
    // pointer before the two are compared.
    EXPECT_EQ(offer, static_cast<IProbeOffer*>(popup));
    EXPECT_EQ(Seam<IProbeOffer>::ExistingInstance(), offer);
    offer->Open();
    EXPECT_EQ(popup->opened, 1);

    LoadEmpty();
    EXPECT_EQ(Seam<IProbeOffer>::ExistingInstance(), nullptr) << "the popup went with its scene";
}

TEST_F(SeamTest, TheHudFillsItsSeamsWhenItWakesAndClearsThemWhenItGoes) {
    LoadIsland({});
    EXPECT_EQ(Seam<IShortfallPaths>::Instance(), static_cast<IShortfallPaths*>(&Hud()));
    const IHudCounters* counters = Seam<IHudCounters>::Instance();
    ASSERT_NE(counters, nullptr);
    const struct {
        HudCounter counter;
        engine::GameObject* icon;
    } cases[] = {{HudCounter::Bag, Hud().bag.Get()},
                 {HudCounter::Gem, Hud().gemIcon.Get()},
                 {HudCounter::Energy, Hud().energyIcon.Get()},
                 {HudCounter::Exp, Hud().expIcon.Get()},
                 {HudCounter::Build, Hud().buildIcon.Get()}};
    for (const auto& row : cases) {
        // Without this check two nulls would compare equal and an unset icon would pass.
        EXPECT_NE(row.icon, nullptr);
        EXPECT_EQ(counters->CounterIcon(row.counter), row.icon) << static_cast<int>(row.counter);
    }

    LoadEmpty();
    // Unlike the popup's seam, these are emptied with their object, so asking for an instance
    // makes nothing.
    EXPECT_FALSE(Seam<IShortfallPaths>::IsFilled());
    EXPECT_FALSE(Seam<IHudCounters>::IsFilled());
    EXPECT_EQ(Seam<IShortfallPaths>::Instance(), nullptr);
}

} // namespace
