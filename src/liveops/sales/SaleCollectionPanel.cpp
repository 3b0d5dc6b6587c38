// The sale collection popup: its tabs, the shown panel and the tab countdowns.
#include "liveops/sales/SaleCollectionPanel.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/utils/Utils.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/sales/SaleGem.h"
#include "liveops/sales/SaleGemQuest.h"
#include "world/map/MapManager.h"

namespace game {

// Runs the sale collection popup, where salePanels and iconGroup are parallel lists: a panel and
// its tab share an index. This method first initializes the sales, handing them a callback that
// opens the popup on a sale started during play, and then subscribes to the sale messages. Show
// and ShowOn go through Open, choose a panel and start the tab countdowns. A countdown that runs
// out calls Hide on its sale, and a deactivation message reaches Handle, which moves to a running
// panel or closes the popup.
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
    // Both the map's teardown and OnDestroy come here in either order; the flag makes the second
    // call do nothing.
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

// The result keeps the order of salePanels but skips sales that are not running, so a position in
// it is not a scene index. IndexOf turns a panel back into its scene index.
std::vector<BaseSalePopup*> SaleCollectionPanel::GetActivePanels() const {
    std::vector<BaseSalePopup*> active;
    for (const auto& entry : salePanels)
        if (BaseSalePopup* sale = entry.Get(); sale != nullptr && sale->IsActive()) active.push_back(sale);
    return active;
}

// Besides returning the time, this sets targetIndex to a position among the running sales. With
// 500, 200 and 200 seconds left it returns 200 and sets 1, as the strict comparison keeps the
// first of equals. If panel 0 is not running, position 0 means a later panel. With no sale running
// both are 0.
int SaleCollectionPanel::GetNearestTimeOut() {
    const std::vector<BaseSalePopup*> active = GetActivePanels();
    targetIndex = 0;
    if (active.empty()) return 0;
    int nearest = active.front()->GetTimeLeftInSecond();
    for (std::size_t i = 1; i < active.size(); ++i)
        if (const int left = active[i]->GetTimeLeftInSecond(); left < nearest) {
            nearest = left;
            targetIndex = static_cast<int>(i);
        }
    return nearest;
}

int SaleCollectionPanel::IndexOf(const BaseSalePopup* panel) const {
    // Without this test a null panel would match the first empty slot, whose Get() is null too,
    // and return its index instead of -1.
    if (panel == nullptr) return -1;
    for (std::size_t i = 0; i < salePanels.size(); ++i)
        if (salePanels[i].Get() == panel) return static_cast<int>(i);
    return -1;
}

bool SaleCollectionPanel::Open() {
    // False means that nothing was opened, because the popup is already up or no sale runs. Show
    // and ShowOn then stop, leaving the present panel and countdowns alone.
    if (gameObject()->activeSelf() || GetTotalActiveSale() == 0) return false;
    engine::GameObject* frame = popup.Get();
    if (frame) {
        // The frame is set to nothing before OpenWith, so it is not seen at full size first.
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
        // Without a usable panel the running ones are activated in turn. Each activation switches
        // the others off, so the last running panel in the list is the one left showing.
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
    // The action is stored only after the popup has opened. When Open refuses, `close` is dropped
    // without being run, so a caller must not count on it.
    if (close) onClose.push_back(std::move(close));
}

void SaleCollectionPanel::RefreshTabs() {
    for (std::size_t i = 0; i < iconGroup.size(); ++i) {
        // A tab with no panel at its index is hidden like one whose sale is not running.
        BaseSalePopup* sale = i < salePanels.size() ? salePanels[i].Get() : nullptr;
        if (engine::GameObject* button = iconGroup[i].btn.Get())
            button->SetActive(sale != nullptr && sale->IsActive());
    }
}

void SaleCollectionPanel::StartCountdowns() {
    // The old routines are stopped before their handles are replaced; otherwise they would keep
    // writing to the tabs and call Hide at their own end.
    for (auto& countdown : countdowns_)
        countdown.Stop();
    countdowns_.assign(iconGroup.size(), engine::RoutineHandle());
    RefreshTabs();
    for (std::size_t i = 0; i < salePanels.size() && i < iconGroup.size(); ++i) {
        BaseSalePopup* sale = salePanels[i].Get();
        if (sale == nullptr || !sale->IsActive()) continue;
        if (engine::Text* text = iconGroup[i].textSale.Get())
            text->text = std::to_string(sale->ActivePack() ? sale->ActivePack()->sale : 0).append("%");
        StartCountdown(static_cast<int>(i), sale->GetTimeLeftInSecond());
    }
}

void SaleCollectionPanel::StartCountdown(int index, int timeLeft) {
    const auto tab = static_cast<std::size_t>(index);
    if (countdowns_.size() < iconGroup.size()) countdowns_.resize(iconGroup.size());
    // A negative index becomes a huge unsigned number in the cast, so this one test refuses it as
    // well as one past the last tab.
    if (tab >= countdowns_.size()) return;
    countdowns_[tab].Stop();
    countdowns_[tab] = StartCoroutine(CountDown(index, timeLeft));
}

void SaleCollectionPanel::PlayState(BaseSalePopup* panel, const std::string& state) {
    if (panel == nullptr) return;
    if (auto* animator = panel->gameObject()->GetComponent<engine::Animator>()) animator->Play(state);
}

// An index that matches no tab, such as -1, leaves them all in the disabled colours.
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
    // currentPanelIndex is set before the panels are switched, since activating one runs its
    // OnEnable at once. A panel that finds no pack there deactivates itself again. An index of -1
    // hides every panel.
    currentPanelIndex = index;
    for (std::size_t i = 0; i < salePanels.size(); ++i)
        if (BaseSalePopup* sale = salePanels[i].Get())
            sale->gameObject()->SetActive(static_cast<int>(i) == index);
    if (index >= 0 && static_cast<std::size_t>(index) < salePanels.size())
        PlayState(salePanels[static_cast<std::size_t>(index)].Get(), IDLE_STATE);
    TabAppearance(index);
}

void SaleCollectionPanel::ActivatePopup(int index) {
    if (index == currentPanelIndex) return;
    if (index < 0 || static_cast<std::size_t>(index) >= salePanels.size()) return;
    const int old = currentPanelIndex;
    // The new index is stored before the delayed steps are queued, because both compare against it
    // to tell whether a later tap has overtaken them.
    currentPanelIndex = index;
    const engine::WeakRef<SaleCollectionPanel> self(this);
    if (old >= 0 && static_cast<std::size_t>(old) < salePanels.size()) {
        PlayState(salePanels[static_cast<std::size_t>(old)].Get(), disaapearClip.name);
        ManagerExtension::DelayInvoke(
            this,
            [self, old] {
                SaleCollectionPanel* panel = self.Get();
                // The player may have come back to the old tab while its clip played. After taps
                // from 0 to 1 and back to 0, the step queued with old = 0 finds 0 current and
                // leaves that panel up.
                if (panel == nullptr || panel->currentPanelIndex == old) return;
                if (BaseSalePopup* leaving = panel->salePanels[static_cast<std::size_t>(old)].Get())
                    leaving->gameObject()->SetActive(false);
            },
            static_cast<float>(disaapearClip.length), true);
    }
    // The new panel enters with no delay, while the old one is still playing its disappearing
    // clip. Both indexes were range-checked above, so the steps can use them directly.
    ManagerExtension::DelayInvoke(
        this,
        [self, index] {
            SaleCollectionPanel* panel = self.Get();
            // A later tap has chosen another panel meanwhile.
            if (panel == nullptr || panel->currentPanelIndex != index) return;
            BaseSalePopup* entering = panel->salePanels[static_cast<std::size_t>(index)].Get();
            if (entering == nullptr) return;
            entering->gameObject()->SetActive(true);
            PlayState(entering, panel->appearClip.name);
        },
        0, true);
    TabAppearance(index);
}

engine::Routine SaleCollectionPanel::CountDown(int index, int timeLeft) {
    const auto tab = static_cast<std::size_t>(index);
    // The routine counts down its own copy of the time and does not read the stamp again, so a
    // changed stamp needs a new countdown to show on the tab.
    while (timeLeft > 0) {
        if (engine::Text* text = iconGroup[tab].textCountDown.Get())
            text->text = Utils::FormatTimeDay(timeLeft);
        --timeLeft;
        co_await engine::WaitSecondsRealtime{1};
    }
    BaseSalePopup* first = salePanels.empty() ? nullptr : salePanels.front().Get();
    // The starter pack is looked for in the first panel alone, so the other tabs go straight to
    // the end of the routine.
    if (index == 0 && first != nullptr && first->ActivePack() &&
        first->ActivePack()->name == SaleGemQuest::STARTER_PACK) {
        co_await engine::WaitSecondsRealtime{1};
        if (engine::PlayerPrefs::GetInt(FIRST_SHOW_KEY) == 0) {
            if (auto* bus = ManagerContainer::FindManager<MessageManager>())
                bus->SendMessage(Message::Of<ZelMessageType::OnSaleQuestTimeOut>());
            engine::PlayerPrefs::SetInt(FIRST_SHOW_KEY, 1);
            // With the stamp at the present moment, the time left becomes the full lifeTime of the
            // pack the panel then holds: 600 for a lifeTime of 600. It is written after the
            // message, so a subscriber still sees the old stamp if it reads it while the message
            // is being delivered.
            engine::PlayerPrefs::SetInt(first->TimeStampKey(), TimeManager::UnixTimeNow());
        }
        // The tab counts again only when the switch left it time: a starter already switched once stays
        // over instead of waking this tab every second.
        if (const int left = first->GetTimeLeftInSecond(); left > 0) {
            countdowns_[0] = StartCoroutine(CountDown(0, left));
        }
    }
    if (BaseSalePopup* sale = salePanels[tab].Get()) sale->Hide();
    if (engine::GameObject* button = iconGroup[tab].btn.Get()) button->SetActive(false);
}

bool SaleCollectionPanel::ActivateGemSale() {
    SaleGem* sale = GetSale<SaleGem>();
    // Without a gem sale panel among the sales there is nothing to activate, and the answer is
    // false.
    return sale != nullptr && sale->CheckActivate();
}

void SaleCollectionPanel::ShowGemSale() {
    Show<SaleGem>(nullptr);
}

void SaleCollectionPanel::OnClickClose() {
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
    // The list is moved out and emptied before the actions run. An action that opens the popup
    // again may add a new close action, which then waits for the next close instead of changing
    // the list during the loop.
    auto actions = std::move(onClose);
    onClose.clear();
    for (const auto& action : actions)
        if (action) action();
}

void SaleCollectionPanel::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnSaleActivate && message.type != ZelMessageType::OnSaleDeactivate)
        return;
    // A closed popup can ignore the message, since the next opening refreshes the tabs and
    // restarts the countdowns.
    if (!gameObject()->activeSelf()) return;
    std::vector<BaseSalePopup*> active = GetActivePanels();
    if (active.empty()) {
        OnClickClose();
        return;
    }
    RefreshTabs();
    // The first running panel is converted to its scene index, as its position among the running
    // sales may differ. An activation message refreshes the tabs but leaves the shown panel as it
    // is.
    if (message.type == ZelMessageType::OnSaleDeactivate) ActivatePopupInstantly(IndexOf(active.front()));
}

} // namespace game
