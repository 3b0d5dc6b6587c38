// The purchase overlay and the purchase button on the island: "Processing" while the store works, a
// success hiding it, a failure's reason above the double-tap line, when it may be closed and how, and the
// button's product checks, labels and restore.
#include "IslandFixture.h"

#include "engine/input/InputSimulator.h"
#include "engine/io/DeviceInfo.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"
#include "liveops/purchases/IAPTransactionStatus.h"
#include "liveops/purchases/ZelIAPButton.h"

#include <string>

namespace {

using namespace game;
using engine::PurchaseStore;

// Drives the purchase overlay and the store buttons with a simulated store and pointer. A tap
// opens the overlay at "Processing", and the store's answer either hides it or turns it to
// "Failed". The autoClose flag is the state to follow: it becomes true with a failure or after 15
// s of waiting, and only then do two quick presses close the overlay. Boot must run before the
// other helpers, because they use the overlay pointer it stores.
const std::string kDoubleTap = "<color=#005ed2>Double tap to close.</color>";

class PurchaseOverlay : public testsupport::IslandFixture {
protected:
    // The platform override is global, so it is cleared here, where a test that stopped early also
    // passes, and cannot reach the next test.
    ~PurchaseOverlay() override { engine::DeviceInfo::ClearOverride(); }
    void Boot() {
        RunToIsland();
        overlay = IAPTransactionStatus::Instance();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(PurchaseStore::Current().IsInitialized());
    }
    CustomPack* PackButton(const std::string& packName) {
        engine::GameObject* object = engine::GameObject::Create("pack_button");
        object->AddComponent<engine::Button>();
        auto* pack = object->AddComponent<CustomPack>();
        pack->SetupPack(packName);
        return pack;
    }
    // The fields are set after the component is added. That is in time for the product checks,
    // whose messages the tests look for a frame later.
    ZelIAPButton* IapButton(const std::string& productId,
                            ZelIAPButton::ButtonType type = ZelIAPButton::ButtonType::Purchase) {
        engine::GameObject* object = engine::GameObject::Create("iap_button");
        object->AddComponent<engine::Button>();
        auto* button = object->AddComponent<ZelIAPButton>();
        button->productId = productId;
        button->buttonType = type;
        return button;
    }
    static void Tap(engine::Component* button) {
        button->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    std::string Headline() const { return overlay->transactionStatus.Get()->text; }
    std::string Detail() const { return overlay->buyStatus.Get()->text; }
    // A press of the primary pointer now and another `frames` frames later (60 frames a second).
    void TwoPresses(int frames) {
        const engine::Vector2 at{270, 480};
        engine::InputSimulator::TouchDown(at);
        Frames(1);
        engine::InputSimulator::TouchUp(at);
        // The first press was held for one of the frames, so the second begins exactly the given
        // number after the first. Values below 2 leave no frame between release and second press.
        Frames(frames - 1);
        engine::InputSimulator::TouchDown(at);
        Frames(1);
        engine::InputSimulator::TouchUp(at);
        Frames(1);
    }

    IAPTransactionStatus* overlay = nullptr;
};

TEST_F(PurchaseOverlay, ATapShowsProcessingUntilTheStoreAnswersAndAFailureShowsTheReasonsName) {
    Boot();
    CustomPack* button = PackButton("shop_gem_1");
    Tap(button);
    EXPECT_TRUE(overlay->PanelShown());
    EXPECT_EQ(Headline(), "Processing");
    EXPECT_EQ(Detail(), "");
    EXPECT_FALSE(overlay->autoClose);
    Frames(1);
    // The overlay goes with the store's answer and does not wait for the grant some frames later.
    EXPECT_FALSE(overlay->PanelShown()) << "a success hides it";

    ASSERT_EQ(PurchaseStore::Current().Apply("fail", "PaymentDeclined"), std::nullopt);
    Tap(button);
    Frames(1);
    EXPECT_TRUE(overlay->PanelShown());
    EXPECT_EQ(Headline(), "Failed");
    // The reason's name, a blank line and then the closing hint.
    EXPECT_EQ(Detail(), "PaymentDeclined\n\n" + kDoubleTap);
    EXPECT_TRUE(overlay->autoClose) << "a failure may be closed at once";

    // A product the store lacks fails without a product: only the double-tap line, and the button
    // still asked the store.
    ZelIAPButton* unknown = IapButton("");
    const int started = PurchaseStore::Current().PurchasesStarted();
    Tap(unknown);
    Frames(1);
    EXPECT_EQ(PurchaseStore::Current().PurchasesStarted(), started + 1);
    EXPECT_EQ(Headline(), "Failed");
    EXPECT_EQ(Detail(), kDoubleTap);
}

TEST_F(PurchaseOverlay, TwoPressesCloseAClosableOverlayOnlyWhenUnderAQuarterSecondApart) {
    Boot();
    struct Case {
        int framesApart;
        bool closes;
    };
    // At 60 frames a second 18 frames are 0.3 s and 12 are 0.2 s, on either side of the quarter
    // second.
    for (const Case c : {Case{18, false}, Case{12, true}}) {
        SCOPED_TRACE(c.framesApart);
        overlay->OpenTransactionOverlay();
        // A failure reported without a product makes the overlay closable straight away, with no
        // need for the store.
        overlay->ShowStatus(false, nullptr, 4);
        Frames(30);
        TwoPresses(c.framesApart);
        EXPECT_EQ(overlay->PanelShown(), !c.closes);
        // Closing also takes the flag back, so the next opening starts as not closable.
        EXPECT_EQ(overlay->autoClose, !c.closes);
        // Half a second keeps the last press of this case from pairing with the first press of the
        // next.
        Frames(30);
    }
}

TEST_F(PurchaseOverlay, AProcessingOverlayIsClosableAfterFifteenSecondsAndHidesItselfFortyFiveLater) {
    Boot();
    // Holds back the store's answer, so the overlay stays at processing for the whole wait.
    ASSERT_EQ(PurchaseStore::Current().Apply("delay", "200"), std::nullopt);
    Tap(PackButton("shop_gem_1"));
    engine.RunSeconds(1);
    // Presses 0.1 s apart are quick enough to close a closable overlay, so only the missing
    // permission keeps it open.
    TwoPresses(6);
    EXPECT_TRUE(overlay->PanelShown()) << "not closable while processing";
    // With the first second and the presses this comes to about 15.6 s, just past the limit of 15.
    engine.RunSeconds(14.5);
    EXPECT_TRUE(overlay->autoClose);
    // About 59.6 s after the opening, shortly before 15 and 45 s are over; the next 2 s pass that
    // point.
    engine.RunSeconds(44);
    EXPECT_TRUE(overlay->PanelShown());
    engine.RunSeconds(2);
    EXPECT_FALSE(overlay->PanelShown()) << "45 s after it became closable";
    EXPECT_FALSE(overlay->autoClose);

    // An earlier opening's wait does not make a later one closable before its own 15 s.
    overlay->OpenTransactionOverlay();
    overlay->ShowStatus(false, nullptr, 4);
    TwoPresses(6);
    ASSERT_FALSE(overlay->PanelShown());
    engine.RunSeconds(5);
    overlay->OpenTransactionOverlay();
    engine.RunSeconds(12);
    EXPECT_FALSE(overlay->autoClose) << "17 s after the first opening, 12 s after this one";
    // Brings this opening to 16 s, past its own limit.
    engine.RunSeconds(4);
    EXPECT_TRUE(overlay->autoClose);
}

TEST_F(PurchaseOverlay, TheButtonChecksItsProductWritesOnlyItsSetLabelsAndRestoresWhereTheStoreCan) {
    Boot();
    IapButton("");
    IapButton("island.nothing");
    ZelIAPButton* known = IapButton("island.shop_gem_1");
    auto* price = engine::GameObject::Create("price")->AddComponent<engine::Text>();
    // Only the price label is assigned, so UpdateText has to cope with a title label that is not
    // there.
    known->priceText = price;
    Frames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no product id"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "The product catalog has no product with the ID \"island.nothing\""),
              1);
    // The known product serves as the counterpart: it must not cause the catalog warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "island.shop_gem_1"), 0);
    EXPECT_TRUE(known->Registered());
    known->UpdateText();
    EXPECT_EQ(static_cast<const std::string&>(price->text),
              PurchaseStore::Current().GetProduct("island.shop_gem_1")->localizedPriceString);
    EXPECT_EQ(known->titleText.Get(), nullptr) << "a label left empty stays empty";
    known->SetEnabled(false);
    EXPECT_FALSE(known->Registered());

    ZelIAPButton* restore = IapButton("", ZelIAPButton::ButtonType::Restore);
    Frames(1);
    // The count is still the 1 from the purchase button without an id above, so the restore button
    // added none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no product id"), 1) << "a restore button sells nothing";
    Tap(restore);
    Frames(1);
    EXPECT_TRUE(log.Contains("Restoring purchases is not supported on Desktop"));
    EXPECT_FALSE(log.Contains("Transactions restored"));
    // A copy of the current facts with only the platform changed, so the second tap differs from
    // the first in nothing else.
    engine::DeviceInfo::Facts android = engine::DeviceInfo::Current();
    android.platform = engine::PlatformKind::Android;
    engine::DeviceInfo::Override(android);
    Tap(restore);
    Frames(1);
    EXPECT_TRUE(log.Contains("Transactions restored: True"));
    EXPECT_TRUE(log.Contains("Message: restored by the store stand-in"));
    EXPECT_FALSE(overlay->PanelShown()) << "a restore opens no purchase overlay";
}

} // namespace
