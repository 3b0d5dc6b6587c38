// The ad-mediation stand-in: initialisation and loads answered on later frames, fill and scripted load
// failures per kind of unit, the order in which a shown ad ends, the placeholder of the window, and the
// script's settings.
#include "engine/services/AdMediation.h"
#include "engine/services/StandIns.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using engine::AdMediation;
using engine::AdUnitKind;

class AdMediationTest : public testsupport::EngineFixture {
protected:
    AdMediation& service = AdMediation::Current();
    std::vector<std::string> heard; // "kind:event" in the order raised

    // Each handler keeps its own copy of the prefix, because events are raised on later frames
    // when this function's locals are gone. Both kinds write into the one list, so their relative
    // order can be checked as well.
    void Listen(AdUnitKind kind) {
        const std::string name = kind == AdUnitKind::Interstitial ? "inter:" : "rewarded:";
        engine::AdUnitEvents& e = service.Events(kind);
        e.OnAdLoadedEvent.Subscribe([this, name](const std::string&) { heard.push_back(name + "loaded"); });
        // The error text is kept because the tests tell a load without fill from a scripted
        // failure by it alone.
        e.OnAdLoadFailedEvent.Subscribe([this, name](const std::string&, const std::string& error) {
            heard.push_back(name + "failed " + error);
        });
        e.OnAdDisplayedEvent.Subscribe(
            [this, name](const std::string&) { heard.push_back(name + "displayed"); });
        e.OnAdDisplayFailedEvent.Subscribe([this, name](const std::string&, const std::string&) {
            heard.push_back(name + "displayFailed");
        });
        e.OnAdReceivedRewardEvent.Subscribe(
            [this, name](const std::string&) { heard.push_back(name + "reward"); });
        e.OnAdHiddenEvent.Subscribe([this, name](const std::string&) { heard.push_back(name + "hidden"); });
        // Records format and unit from the impression, so a revenue event reported for the wrong
        // ad would not match.
        e.OnAdRevenuePaidEvent.Subscribe([this, name](const std::string&, const engine::AdImpression& i) {
            heard.push_back(name + "revenue " + i.adFormat + " " + i.adUnitIdentifier);
        });
    }

    // One frame is enough for the answer to arrive. A failed ASSERT here leaves just this helper,
    // and the calling test runs on.
    void Initialise() {
        service.InitializeSdk();
        Frames(1);
        ASSERT_TRUE(service.IsInitialized());
    }
};

TEST_F(AdMediationTest, InitialisationAndLoadsAnswerOnALaterFrameWithFillAndScriptedFailures) {
    int initialised = 0;
    service.OnSdkInitializedEvent.Subscribe([&] { ++initialised; });
    service.InitializeSdk();
    EXPECT_EQ(initialised, 0) << "never inside the call";
    Frames(1);
    EXPECT_EQ(initialised, 1);

    Listen(AdUnitKind::Rewarded);
    Listen(AdUnitKind::Interstitial);
    // Set up before the table, whose cases depend on their order: the first two rewarded loads use
    // up the two failures and the third succeeds. The interstitial has no fill, and the rewarded
    // unit is unaffected by that.
    service.FailNextLoads(AdUnitKind::Rewarded, 2);
    service.SetFill(AdUnitKind::Interstitial, false);
    struct Case {
        AdUnitKind kind;
        const char* expected;
        bool readyAfter;
    };
    const Case cases[] = {
        {AdUnitKind::Rewarded, "rewarded:failed Scripted load failure", false},
        {AdUnitKind::Rewarded, "rewarded:failed Scripted load failure", false},
        {AdUnitKind::Rewarded, "rewarded:loaded", true},
        {AdUnitKind::Interstitial, "inter:failed No Fill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        heard.clear();
        service.Load(c.kind, "unit");
        // Checked between the call and the next frame, so an answer given inside Load would be
        // caught.
        EXPECT_TRUE(heard.empty());
        Frames(1);
        EXPECT_EQ(heard, std::vector<std::string>{c.expected});
        EXPECT_EQ(service.IsReady(c.kind, "unit"), c.readyAfter);
    }
    // A unit loaded or loading is left as it is: one answer for two asks.
    heard.clear();
    // Without a kind the setting applies to both, so the interstitial that failed above can now
    // load.
    service.SetFill(true);
    service.Load(AdUnitKind::Interstitial, "unit");
    service.Load(AdUnitKind::Interstitial, "unit");
    // This unit has been loaded since the third case, so it must stay silent.
    service.Load(AdUnitKind::Rewarded, "unit");
    // More frames than one answer needs, which gives a wrongly repeated one time to show up.
    Frames(3);
    EXPECT_EQ(heard, std::vector<std::string>{"inter:loaded"});
    // Counts asks and not answers: the load that failed in the table and the two just made.
    EXPECT_EQ(service.LoadRequests(AdUnitKind::Interstitial), 3);
}

TEST_F(AdMediationTest, AShownAdEndsInTheScriptedOrderOneFrameApartAndIsUsedUp) {
    Initialise();
    Listen(AdUnitKind::Rewarded);
    Listen(AdUnitKind::Interstitial);
    struct Case {
        AdMediation::ShowOrder order;
        AdUnitKind kind;
        std::vector<std::string> events;
    };
    // Revenue comes last whenever the ad was displayed, and a failed display ends the sequence at
    // once. The interstitial has no reward even under an order that names one.
    const Case cases[] = {
        {AdMediation::ShowOrder::RewardThenClose,
         AdUnitKind::Rewarded,
         {"rewarded:displayed", "rewarded:reward", "rewarded:hidden", "rewarded:revenue REWARDED r"}},
        {AdMediation::ShowOrder::CloseThenReward,
         AdUnitKind::Rewarded,
         {"rewarded:displayed", "rewarded:hidden", "rewarded:reward", "rewarded:revenue REWARDED r"}},
        {AdMediation::ShowOrder::CloseOnly,
         AdUnitKind::Rewarded,
         {"rewarded:displayed", "rewarded:hidden", "rewarded:revenue REWARDED r"}},
        {AdMediation::ShowOrder::DisplayFail, AdUnitKind::Rewarded, {"rewarded:displayFailed"}},
        {AdMediation::ShowOrder::RewardThenClose,
         AdUnitKind::Interstitial,
         {"inter:displayed", "inter:hidden", "inter:revenue INTER i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.front());
        const std::string unit = c.kind == AdUnitKind::Rewarded ? "r" : "i";
        service.Load(c.kind, unit);
        Frames(1);
        ASSERT_TRUE(service.IsReady(c.kind, unit));
        heard.clear();
        // Set anew for every case, because the order stays on the service from one show to the
        // next.
        service.showOrder = c.order;
        service.Show(c.kind, unit);
        // Read before any frame has run: the unit is used up by the call itself and not by the
        // ad's end.
        EXPECT_FALSE(service.IsReady(c.kind, unit)) << "a shown ad is used up";
        // Before each frame exactly i events have been heard, so the first pass also proves that
        // Show raises nothing itself. Two events in one frame, or a frame without any, would break
        // the count.
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(heard.size(), i) << "one event a frame";
            Frames(1);
        }
        EXPECT_EQ(heard, c.events);
        Frames(5);
        EXPECT_EQ(heard.size(), c.events.size()) << "nothing more";
    }
    // A unit that is not ready fails to display.
    heard.clear();
    // The last case left the order at reward then close, so this failure comes from the unit not
    // being loaded and not from the script.
    service.Show(AdUnitKind::Rewarded, "r");
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"rewarded:displayFailed"});
}

TEST_F(AdMediationTest, InTheWindowAPlaceholderCoversTheScreenForItsTimeHeadlessNone) {
    Initialise();
    Listen(AdUnitKind::Rewarded);
    service.Load(AdUnitKind::Rewarded, "r");
    Frames(1);
    service.Show(AdUnitKind::Rewarded, "r");
    Frames(1);
    EXPECT_FALSE(service.ShowingPlaceholder()) << "headless";
    // Lets the first ad run out: its events come one a frame, and five frames are more than the
    // remaining ones need.
    Frames(5);

    service.viewSeconds = 2;
    service.Load(AdUnitKind::Rewarded, "r");
    Frames(1);
    heard.clear();
    service.Show(AdUnitKind::Rewarded, "r");
    Frames(1);
    EXPECT_TRUE(service.ShowingPlaceholder());
    EXPECT_EQ(heard, std::vector<std::string>{"rewarded:displayed"});
    // 1.9 of the 2 seconds: the ad is still playing, so nothing may follow the display event yet.
    engine.RunSeconds(1.9);
    EXPECT_EQ(heard.size(), 1u) << "the ad plays its time before it rewards or closes";
    // Now 2.1 seconds in all, just past the viewing time. The two extra frames make room for the
    // closing events, which are still spread one to a frame.
    engine.RunSeconds(0.2);
    Frames(2);
    EXPECT_FALSE(service.ShowingPlaceholder());
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded:displayed", "rewarded:reward", "rewarded:hidden",
                                               "rewarded:revenue REWARDED r"}));
}

TEST_F(AdMediationTest, ConsentIsRecordedAndTheScriptSetsFillAndOrder) {
    // An optional, so "never asked" differs from "refused". For the same reason the comparisons
    // with false below prove that a value was recorded: an unset optional does not equal false.
    EXPECT_FALSE(service.hasUserConsent.has_value());
    service.SetHasUserConsent(true);
    service.SetIsAgeRestrictedUser(false);
    service.SetDoNotSell(false);
    EXPECT_EQ(service.hasUserConsent, true);
    EXPECT_EQ(service.isAgeRestrictedUser, false);
    EXPECT_EQ(service.doNotSell, false);

    struct Case {
        const char* line;
        const char* fault; // none: accepted
    };
    // The two accepted lines come first and the faulty ones after them. The checks past the loop
    // then also show that a refused line leaves the earlier setting alone: "order later" must not
    // disturb close-reward, nor "fill maybe" the fill.
    const Case cases[] = {
        {"fill off", nullptr},    {"order close-reward", nullptr}, {"fill maybe", "on or off"},
        {"order later", "close"}, {"delay 2", "unknown setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // No value means the line was accepted; otherwise the result holds the fault, which is
        // matched by a part of its text.
        const auto fault = engine::StandIns::ApplyLine("mediation", c.line);
        if (c.fault == nullptr) {
            EXPECT_EQ(fault, std::nullopt);
        } else {
            ASSERT_TRUE(fault.has_value());
            EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        }
    }
    EXPECT_EQ(service.showOrder, AdMediation::ShowOrder::CloseThenReward);
    // Initialised only after the script lines, so settings made beforehand have to survive
    // initialisation.
    Initialise();
    Listen(AdUnitKind::Interstitial);
    service.Load(AdUnitKind::Interstitial, "i");
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"inter:failed No Fill"}) << "fill off holds both kinds";
}

} // namespace
