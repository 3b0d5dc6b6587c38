// The HUD's sale icon and its countdown.
#include "liveops/sales/SaleCollectionController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/utils/Utils.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleGemQuest.h"
#include "ui/framework/UIHolder.h"

namespace game {

namespace {
// The collection popup, made on first use; none while the scene has no popup layer or template for it.
SaleCollectionPanel* Sales() {
    // Both conditions are tested before Instance(), which would otherwise try to make the popup
    // too early. Callers must accept null; FirstFrame polls on it.
    if (SaleCollectionPanel::Template().empty() || UIHolder::Instance() == nullptr) return nullptr;
    return SaleCollectionPanel::Instance();
}
} // namespace

// The icon stays hidden until FirstFrame has found the popup and counted the running sales.
void SaleCollectionController::Start() {
    if (engine::GameObject* shown = icon.Get()) shown->SetActive(false);
    StartCoroutine(FirstFrame());
}

engine::Routine SaleCollectionController::FirstFrame() {
    while (Sales() == nullptr)
        co_await engine::WaitSecondsRealtime{POLL_SECONDS};
    // The first count and the subscription follow each other without a wait, so no sale message
    // can slip in between them unseen.
    CheckIconActive();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnSaleActivate, this);
        bus->AddSubscriber(ZelMessageType::OnSaleDeactivate, this);
        subscribed_ = true;
    }
}

void SaleCollectionController::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnSaleActivate || message.type == ZelMessageType::OnSaleDeactivate)
        CheckIconActive();
}

void SaleCollectionController::CheckIconActive() {
    SaleCollectionPanel* sales = Sales();
    const int count = sales ? sales->GetTotalActiveSale() : 0;
    if (engine::GameObject* shown = icon.Get()) shown->SetActive(count > 0);
    if (engine::Text* text = textCount.Get()) text->text = std::to_string(count);
    if (count <= 0) {
        countdown_.Stop();
        return;
    }
    // The order matters: GetNearestTimeOut sets the popup's targetIndex as a side effect, so the
    // copy below has to follow it.
    RestartCountDown(sales->GetNearestTimeOut());
    targetIndex = sales->targetIndex;
}

void SaleCollectionController::RestartCountDown(int timeLeft) {
    // The old countdown is stopped first, or two routines would write different times into the
    // same text.
    countdown_.Stop();
    countdown_ = StartCoroutine(CountDown(timeLeft));
}

engine::Routine SaleCollectionController::CountDown(int timeLeft) {
    while (timeLeft > 0) {
        // The value drops before it is drawn, so a start of 3 shows 2, 1, 0 for a second each. The
        // popup's tabs draw first and show 3, 2, 1.
        --timeLeft;
        if (engine::Text* text = textCountDown.Get()) text->text = Utils::FormatTimeDay(timeLeft);
        co_await engine::WaitSecondsRealtime{1};
    }
    if (targetIndex == 0) {
        co_await engine::WaitSecondsRealtime{1};
        if (engine::PlayerPrefs::GetString("SaleGemQuest") == SaleGemQuest::STARTER_PACK) {
            // The flag is shared with the popup's own countdown. Whichever of the two gets here
            // first sends the time-out message, and the other finds 1 and stays silent.
            if (engine::PlayerPrefs::GetInt(SaleCollectionPanel::FIRST_SHOW_KEY) == 0) {
                engine::PlayerPrefs::SetInt(SaleCollectionPanel::FIRST_SHOW_KEY, 1);
                if (auto* bus = ManagerContainer::FindManager<MessageManager>())
                    bus->SendMessage(Message::Of<ZelMessageType::OnSaleQuestTimeOut>());
            }
            engine::PlayerPrefs::SetInt("SaleGemQuest_timeStamp", TimeManager::UnixTimeNow());
            SaleCollectionPanel* sales = Sales();
            if (sales != nullptr && sales->GetTotalActiveSale() > 0) {
                RestartCountDown(sales->GetNearestTimeOut());
                targetIndex = sales->targetIndex;
            }
        }
    }
    // One more second passes before the recount, which either hides the icon or follows the next
    // sale to end.
    co_await engine::WaitSecondsRealtime{1};
    CheckIconActive();
}

void SaleCollectionController::OnClick() {
    // Null names no sale, so the popup picks a running one itself, and it does not open when none
    // runs.
    if (SaleCollectionPanel* sales = Sales()) sales->Show(nullptr);
}

void SaleCollectionController::OnDestroy() {
    // If the object goes away while FirstFrame is still polling, nothing was subscribed and there
    // is nothing to remove.
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->RemoveSubscriber(ZelMessageType::OnSaleActivate, this);
        bus->RemoveSubscriber(ZelMessageType::OnSaleDeactivate, this);
    }
    subscribed_ = false;
}

} // namespace game
