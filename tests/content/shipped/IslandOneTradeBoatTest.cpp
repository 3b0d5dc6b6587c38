// Island 1's trade boat "os_1" opens with level 3 while the player is on the island: the delivery quest's
// tutorial brings it into sight and points the camera at it, and its first tap draws the first batch, so
// that the delivery can be made in the same session.
#include "IslandFixture.h"
#include "core/input/TouchInputHelper.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/StateMachine.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/Camera.h"
#include "progression/TutorialController.h"
#include "progression/orders/OrderSourceObject.h"
#include "progression/orders/RequestTrade.h"
#include "progression/orders/TradeBoatUI.h"
#include "world/camera/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace game;

namespace {

constexpr const char* kTutorial = "tt1_8";

class IslandOneTradeBoat : public testsupport::IslandFixture {
protected:
    IslandOneTradeBoat() { tutorialsPlayed = {"tt1_1", "tt1_1_2", "tt1_0"}; }

    // A level-2 player, the boat still locked when the island starts.
    void Start() {
        RunToIsland([](MapState&) { DataWrapperInfo::SetLevel(2); });
        Frames(2);
    }
    static OrderSourceObject* Boat() {
        for (OrderSourceObject* source : engine::Engine::Current().FindObjectsOfType<OrderSourceObject>())
            if (source->id == "os_1") return source;
        return nullptr;
    }
    static bool Shown(const engine::WeakRef<engine::GameObject>& object) {
        return object.Get() != nullptr && object.Get()->activeInHierarchy();
    }
    void LevelUpTo(int level) {
        DataWrapperInfo::SetLevel(level);
        ManagerContainer::FindManager<MessageManager>()->SendMessage(
            Message::Of<ZelMessageType::OnLevelUp>());
        Frames(1);
    }
    // The running tutorial's step as it shows its hint, and the tap on its button.
    void RunTutorialStep() {
        engine.RunSeconds(0.6);
        TutorialController& tutorials = *TutorialController::Instance();
        ASSERT_EQ(tutorials.ActiveTutorial(), kTutorial);
        engine::GameObject* holder = nullptr;
        for (const TutorialHolder& entry : tutorials.tutorials)
            if (entry.id == kTutorial) holder = entry.holderObject.Get();
        ASSERT_NE(holder, nullptr);
        engine::GameObject* step = holder->GetComponent<engine::StateMachine>()->currentState();
        ASSERT_NE(step, nullptr);
        boatShownDuringStep = Shown(Boat()->sourceObject);
        engine.RunSeconds(1.5); // the camera's move
        if (CameraController* camera = CameraController::Instance()) {
            const engine::Vector3 at = camera->transform().position();
            const engine::Vector3 boat = Boat()->gameObject()->transform().position();
            cameraDistance = std::abs(at.x - boat.x) + std::abs(at.y - boat.y);
        }
        int tapped = 0;
        for (auto* button : step->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name() == "TutorialNext") ++tapped, button->onClick.Invoke();
        ASSERT_EQ(tapped, 1);
        Frames(2);
    }

    bool boatShownDuringStep = false;
    float cameraDistance = -1;
};

TEST_F(IslandOneTradeBoat, TheDeliveryTutorialBringsTheBoatUnlockedInPlayIntoSightAndItsFirstTapDrawsABatch) {
    Start();
    ASSERT_NE(Boat(), nullptr);
    EXPECT_FALSE(Shown(Boat()->sourceObject));
    LevelUpTo(3);
    EXPECT_FALSE(Shown(Boat()->sourceObject)) << "without the tutorial it would wait for the next start";
    EXPECT_EQ(DataWrapperOrder::GetOrderSource("os_1"), nullptr);

    TutorialController::Instance()->Show(kTutorial);
    ASSERT_NO_FATAL_FAILURE(RunTutorialStep());
    EXPECT_TRUE(boatShownDuringStep);
    EXPECT_GE(cameraDistance, 0) << "a camera on the island";
    EXPECT_LT(cameraDistance, 1.0f) << "the camera brought to the boat";
    EXPECT_EQ(TutorialController::Instance()->ActiveTutorial(), "");
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed(kTutorial));
    EXPECT_TRUE(Shown(Boat()->sourceObject)) << "the boat stays after its tutorial";
    EXPECT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker()) << "the map takes taps again";
    EXPECT_FALSE(Shown(Boat()->sourceInactiveObject));

    // The first tap opens the boat on the first batch: every level-5 order, four on its cards.
    TradeBoatUI::ShowStatic();
    engine.RunSeconds(0.6);
    const OrderSourceState* batch = DataWrapperOrder::GetOrderSource("os_1");
    ASSERT_NE(batch, nullptr);
    EXPECT_GE(batch->orders.size(), 4u);
    int cards = 0;
    for (const auto& card : TradeBoatUI::Instance()->requestTrades)
        if (card.Get() != nullptr && card.Get()->gameObject()->activeInHierarchy()) ++cards;
    EXPECT_EQ(cards, 4);
}

TEST_F(IslandOneTradeBoat, TheTutorialLeavesALockedBoatHidden) {
    Start();
    TutorialController::Instance()->Show(kTutorial);
    engine.RunSeconds(0.6);
    ASSERT_EQ(TutorialController::Instance()->ActiveTutorial(), kTutorial);
    EXPECT_FALSE(Shown(Boat()->sourceObject));
    EXPECT_FALSE(Shown(Boat()->sourceInactiveObject));
}

} // namespace
