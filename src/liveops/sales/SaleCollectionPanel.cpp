// The sale collection popup: its tabs, the shown panel and the tab countdowns.
#include "liveops/sales/SaleCollectionPanel.h"

#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/utils/Utils.h"
#include "world/map/MapManager.h"

namespace game {

void SaleCollectionPanel::Initialize() {
    const engine::WeakRef<SaleCollectionPanel> self(this);
    for (const auto& entry : salePanels)
        if (BaseSalePopup* sale = entry.Get())
            sale->Initialize([self](BaseSalePopup* started) {
                if (SaleCollectionPanel* panel = self.Get()) panel->Show(started);
            });
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnSaleActivate, this);
        bus->AddSubscriber(ZelMessageType::OnSaleDeactivate, this);
        subscribed_ = true;
    }
    if (MapManager* map = MapManager::Instance())
        map->SubscribeOnDestroy([self] {
            if (SaleCollectionPanel* panel = self.Get()) panel->Unsubscribe();
        });
}

void SaleCollectionPanel::Unsubscribe() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->RemoveSubscriber(ZelMessageType::OnSaleActivate, this);
        bus->RemoveSubscriber(ZelMessageType::OnSaleDeactivate, this);
    }
    subscribed_ = false;
}

void SaleCollectionPanel::OnDestroy() {
    // The bus holds a plain pointer: a popup gone before the map's teardown leaves it too.
    Unsubscribe();
}

std::vector<BaseSalePopup*> SaleCollectionPanel::GetActivePanels() const {
    std::vector<BaseSalePopup*> active;
    for (const auto& entry : salePanels)
        if (BaseSalePopup* sale = entry.Get(); sale != nullptr && sale->IsActive()) active.push_back(sale);
    return active;
}

int SaleCollectionPanel::IndexOf(const BaseSalePopup* panel) const {
    if (panel == nullptr) return -1;
    for (std::size_t i = 0; i < salePanels.size(); ++i)
        if (salePanels[i].Get() == panel) return static_cast<int>(i);
    return -1;
}

bool SaleCollectionPanel::Open() {
    if (gameObject()->activeSelf() || GetTotalActiveSale() == 0) return false;
    engine::GameObject* frame = popup.Get();
    if (frame) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
    return true;
}

void SaleCollectionPanel::Show(BaseSalePopup* panel) {
    if (!Open()) return;
    const int index = IndexOf(panel);
    if (panel != nullptr && index >= 0 && panel->IsActive()) {
        ActivatePopupInstantly(index);
    } else {
        for (std::size_t i = 0; i < salePanels.size(); ++i)
            if (BaseSalePopup* sale = salePanels[i].Get(); sale != nullptr && sale->IsActive())
                ActivatePopupInstantly(static_cast<int>(i));
    }
    StartCountdowns();
}

void SaleCollectionPanel::ShowOn(int index, std::function<void()> close) {
    if (!Open()) return;
    // Shown whether its sale runs or not: a panel without one hides itself and announces it, which moves
    // the popup on to the first running sale.
    if (index >= 0) ActivatePopupInstantly(index);
    StartCountdowns();
    if (close) onClose.push_back(std::move(close));
}

void SaleCollectionPanel::RefreshTabs() {
    for (std::size_t i = 0; i < iconGroup.size(); ++i) {
        BaseSalePopup* sale = i < salePanels.size() ? salePanels[i].Get() : nullptr;
        if (engine::GameObject* button = iconGroup[i].btn.Get())
            button->SetActive(sale != nullptr && sale->IsActive());
    }
}

void SaleCollectionPanel::StartCountdowns() {
    for (auto& countdown : countdowns_)
        countdown.Stop();
    countdowns_.clear();
    RefreshTabs();
    for (std::size_t i = 0; i < salePanels.size() && i < iconGroup.size(); ++i) {
        BaseSalePopup* sale = salePanels[i].Get();
        if (sale == nullptr || !sale->IsActive()) continue;
        if (engine::Text* text = iconGroup[i].textSale.Get())
            text->text = std::to_string(sale->ActivePack() ? sale->ActivePack()->sale : 0) + "%";
        countdowns_.push_back(StartCoroutine(CountDown(static_cast<int>(i), sale->GetTimeLeftInSecond())));
    }
}

void SaleCollectionPanel::TabAppearance(int index) {
    for (std::size_t i = 0; i < iconGroup.size(); ++i) {
        const bool selected = static_cast<int>(i) == index;
        const SaleIconGroup& tab = iconGroup[i];
        if (engine::Text* text = tab.textNamePack.Get())
            text->color = selected ? textNameColor : textNameColorDisable;
        if (engine::Text* text = tab.textCountDown.Get())
            text->color = selected ? textCountDownColor : textCountDownColorDisable;
        if (engine::Text* text = tab.textSale.Get())
            text->color = selected ? textSaleColor : textSaleColorDisable;
        if (engine::Image* icon = tab.icon.Get())
            icon->color = selected ? engine::Color::white() : engine::Color(0.6f, 0.6f, 0.6f, 1);
        if (engine::Image* bg = tab.bg.Get()) bg->color = engine::Color(1, 1, 1, selected ? 1.0f : 0.5f);
    }
}

void SaleCollectionPanel::ActivatePopupInstantly(int index) {
    currentPanelIndex = index;
    for (std::size_t i = 0; i < salePanels.size(); ++i)
        if (BaseSalePopup* sale = salePanels[i].Get())
            sale->gameObject()->SetActive(static_cast<int>(i) == index);
    TabAppearance(index);
}

void SaleCollectionPanel::ActivatePopup(int index) {
    if (index == currentPanelIndex) return;
    ActivatePopupInstantly(index);
}

engine::Routine SaleCollectionPanel::CountDown(int index, int timeLeft) {
    const std::size_t tab = static_cast<std::size_t>(index);
    while (timeLeft > 0) {
        if (engine::Text* text = iconGroup[tab].textCountDown.Get())
            text->text = Utils::FormatTimeDay(timeLeft);
        --timeLeft;
        co_await engine::WaitSecondsRealtime{1};
    }
    if (BaseSalePopup* sale = salePanels[tab].Get()) sale->Hide();
    if (engine::GameObject* button = iconGroup[tab].btn.Get()) button->SetActive(false);
}

void SaleCollectionPanel::OnClickClose() {
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
    auto actions = std::move(onClose);
    onClose.clear();
    for (const auto& action : actions)
        if (action) action();
}

void SaleCollectionPanel::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnSaleActivate && message.type != ZelMessageType::OnSaleDeactivate)
        return;
    if (!gameObject()->activeSelf()) return;
    std::vector<BaseSalePopup*> active = GetActivePanels();
    if (active.empty()) {
        OnClickClose();
        return;
    }
    RefreshTabs();
    if (message.type == ZelMessageType::OnSaleDeactivate) ActivatePopupInstantly(IndexOf(active.front()));
}

} // namespace game
