// The timed sales' shared rules: the stored pack and start stamp, what is left of the sale, and its end.
#include "liveops/sales/BaseSalePopup.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/utils/Utils.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"

#include <cstddef>

namespace game {

namespace {
// Keeps a timed sale's state in the player preferences, the pack name under SaleKey() and the
// start under TimeStampKey(), with a copy of the pack in activePack_. Time left is worked out from
// the stamp on demand, so nothing has to tick while the game is closed. Initialize restores a
// stored sale and StartSale records a new one. Showing the panel runs OnEnable, which reloads the
// pack, fills the cells and binds the buy button; a completed purchase comes back through
// OnBought, which ends the sale through Hide.
const Pack* FindPack(const std::string& name) {
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    return packs ? packs->GetPackByName(name) : nullptr;
}
} // namespace

void BaseSalePopup::Initialize(SpawnCallback onNewSpawn) {
    onNewSpawn_ = std::move(onNewSpawn);
    if (engine::PlayerPrefs::GetString(SaleKey()).empty()) return;
    // Stamps once written relative to 2000-01-01 become Unix seconds.
    const int32_t start = engine::PlayerPrefs::GetInt(TimeStampKey());
    // The shifted value is written back before the expiry test below, which reads the key again
    // instead of using `start`.
    if (start < Utils::TIME_DIFFERENT && start > Utils::TIME_DIFFERENT_24)
        engine::PlayerPrefs::SetInt(TimeStampKey(), start + Utils::TIME_DIFFERENT);
    if (!LoadStoredPack()) {
        OnMissingPackAtStart();
        return;
    }
    // The sale is over at the exact end: start 1000, lifeTime 600 and now 1600 give 600 >= 600.
    // GetTimeLeftInSecond gives 0 at that moment, which IsActive also counts as over.
    if (TimeManager::UnixTimeNow() - engine::PlayerPrefs::GetInt(TimeStampKey()) >= activePack_->lifeTime)
        OnExpiredAtStart();
}

bool BaseSalePopup::LoadStoredPack() {
    const std::string name = engine::PlayerPrefs::GetString(SaleKey());
    const Pack* pack = FindPack(name);
    // A miss drops the old pack but leaves the key set. The time left is then 0, so IsActive
    // reports false in spite of the key.
    if (pack == nullptr) {
        engine::Log::Error("No pack name " + name + " found");
        activePack_.reset();
        return false;
    }
    activePack_ = *pack;
    return true;
}

bool BaseSalePopup::IsActive() const {
    return !engine::PlayerPrefs::GetString(SaleKey()).empty() && GetTimeLeftInSecond() > 0;
}

int BaseSalePopup::GetTimeLeftInSecond() const {
    if (!activePack_) return 0;
    return activePack_->lifeTime + engine::PlayerPrefs::GetInt(TimeStampKey()) - TimeManager::UnixTimeNow();
}

void BaseSalePopup::SetActivePack(const Pack* pack) {
    if (pack)
        activePack_ = *pack;
    else
        activePack_.reset();
}

// The state is cleared before the announcement, so a subscriber that counts the running sales no
// longer finds this one.
void BaseSalePopup::Hide() {
    ClearSale();
    AnnounceDeactivateNextFrame();
}

void BaseSalePopup::ClearSale() {
    activePack_.reset();
    engine::PlayerPrefs::SetString(SaleKey(), "");
    engine::PlayerPrefs::SetInt(TimeStampKey(), 0);
    engine::PlayerPrefs::SetInt(ShowTimeStampKey(), 0);
}

// This records the sale and nothing more: onNewSpawn_ is not run and no message is sent here.
void BaseSalePopup::StartSale(const Pack& pack) {
    activePack_ = pack;
    engine::PlayerPrefs::SetString(SaleKey(), pack.name);
    engine::PlayerPrefs::SetInt(TimeStampKey(), TimeManager::UnixTimeNow());
}

void BaseSalePopup::AnnounceDeactivateNextFrame() {
    ManagerExtension::DelayInvoke(
        nullptr,
        [] {
            if (auto* bus = ManagerContainer::FindManager<MessageManager>())
                bus->SendMessage(Message::Of<ZelMessageType::OnSaleDeactivate>());
        },
        0);
}

void BaseSalePopup::OnEnable() {
    if (ReloadsPackOnShow()) {
        if (engine::PlayerPrefs::GetString(SaleKey()).empty())
            activePack_.reset();
        else
            LoadStoredPack();
    }
    // SetActive(false) takes the panel down from inside its own showing; the announcement lets the
    // collection popup move on to a running sale.
    if (!activePack_) {
        gameObject()->SetActive(false);
        AnnounceDeactivateNextFrame();
        return;
    }
    engine::PlayerPrefs::SetInt(ShowTimeStampKey(), TimeManager::UnixTimeNow());
    if (engine::Text* text = textSale.Get()) text->text = std::to_string(activePack_->sale).append("%\nMore");
    OnShowPack(*activePack_);
    FillCells(*activePack_);
    BindBuyButton();
}

// The main item does not use up a side cell: with items main, A, B and three side cells, A takes
// cell 0, B cell 1, and cell 2 is hidden. An item without a matching amount shows 0.
void BaseSalePopup::FillCells(const Pack& pack) {
    std::size_t side = 0;
    for (std::size_t i = 0; i < pack.items.size(); ++i) {
        const int amount = i < pack.amounts.size() ? pack.amounts[i] : 0;
        if (pack.items[i] == MainItem()) {
            if (SaleElement* cell = mainElement.Get()) cell->Show(pack.items[i], amount);
            continue;
        }
        if (side >= sideElements.size()) {
            // A design error: the item is granted all the same, only not drawn.
            engine::Log::Error("Sale pack " + pack.name + " lists more items than the panel " + SaleKey() +
                               " has cells");
            continue;
        }
        if (SaleElement* cell = sideElements[side].Get()) cell->Show(pack.items[i], amount);
        ++side;
    }
    for (; side < sideElements.size(); ++side)
        if (SaleElement* cell = sideElements[side].Get()) cell->Hide();
}

void BaseSalePopup::BindBuyButton() {
    CustomPack* buy = buttonBuy.Get();
    if (buy == nullptr || !activePack_) return;
    buy->SetupPack(activePack_->name);
    // The pack is set on each call, as it may have changed, but the listeners go in once; a second
    // set would log and handle a purchase twice.
    if (buyHooked_) return;
    buyHooked_ = true;
    const engine::WeakRef<BaseSalePopup> self(this);
    if (auto* button = buy->gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener(
            [self] {
                if (BaseSalePopup* sale = self.Get()) sale->LogClickBuy();
            },
            Lifetime());
    buy->onPurchaseCompleted.push_back([self](const std::string& name) {
        if (BaseSalePopup* sale = self.Get()) sale->OnBought(name);
    });
}

// Logging comes first, while the pack and its keys still describe the sale that Hide may clear.
void BaseSalePopup::OnBought(const std::string& packName) {
    LogSuccessBuy(packName);
    Hide();
}

} // namespace game
