// The quest gem sale: its start-up rule (the starter pack turns into its follow-up, any other pack
// restarts), the time-out switch, its titles and its purchase reports.
#include "liveops/sales/SaleGemQuest.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"

namespace game {

bool SaleGemQuest::StartFollowUp() {
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* next = packs ? packs->GetPackByName(FOLLOW_UP_PACK) : nullptr;
    if (next == nullptr) {
        engine::Log::Error(std::string("No pack name ").append(FOLLOW_UP_PACK).append(" found"));
        return false;
    }
    StartSale(*next);
    BindBuyButton();
    return true;
}

void SaleGemQuest::OnExpiredAtStart() {
    if (activePack_ && activePack_->name == STARTER_PACK && StartFollowUp()) return;
    // Offered again for a full lifetime.
    engine::PlayerPrefs::SetInt(TimeStampKey(), TimeManager::UnixTimeNow());
    engine::PlayerPrefs::SetInt(ShowTimeStampKey(), 0);
}

void SaleGemQuest::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnSaleQuestTimeOut) {
        StartFollowUp();
        return;
    }
    SaleQuestTrigger::Handle(message);
}

void SaleGemQuest::OnQuestRow(const SaleConfig& row) {
    if (row.salePackName == STARTER_PACK) AdjustController::LogShowExplorePack();
}

std::string SaleGemQuest::TitleOf(const std::string& packName) {
    if (packName == STARTER_PACK || packName == FOLLOW_UP_PACK) return "Starter Pack";
    // "sale_gem_" and a digit: the offer's number is that digit less one.
    if (packName.size() > 9 && packName[9] >= '0' && packName[9] <= '9')
        return "Explore Offer " + std::to_string(packName[9] - '0' - 1);
    return "Explore Offer";
}

void SaleGemQuest::OnShowPack(const Pack& pack) {
    const std::string title = TitleOf(pack.name);
    if (engine::Text* text = textTitle.Get()) text->text = title;
    if (engine::Text* text = textName.Get()) text->text = title;
}

void SaleGemQuest::LogClickBuy() {
    FirebaseServiceController::LogSaleGem("SaleGemQuest", "click_buy");
}

void SaleGemQuest::LogSuccessBuy(const std::string& packName) {
    FirebaseServiceController::LogSaleGemBuySuccess("SaleGemQuest", packName);
}

void SaleGemQuest::OnBought(const std::string& packName) {
    LogSuccessBuy(packName);
    HideAfterBuy();
}

} // namespace game
