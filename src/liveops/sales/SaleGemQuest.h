// The quest gem sale: completing a quest named in the sale sheet opens it; its starter pack turns into the
// follow-up pack once, and any other pack restarts itself when found over.
#pragma once

#include "liveops/sales/SaleQuestTrigger.h"

namespace game {

class SaleGemQuest : public SaleQuestTrigger {
public:
    static constexpr const char* STARTER_PACK = "sale_gem_1";
    static constexpr const char* FOLLOW_UP_PACK = "sale_gem_1_50";
    // Set by the HUD once it has pushed this sale in this run.
    static inline bool hasShowPanel = false;

    // Scene data: two labels with the same text, the offer's title.
    engine::WeakRef<engine::Text> textTitle;
    engine::WeakRef<engine::Text> textName;

    const char* SaleKey() const override { return "SaleGemQuest"; }
    // Only announces the end: the keys stay until a purchase or the next start-up.
    void Hide() override { AnnounceDeactivateNextFrame(); }
    // The end after a purchase: the keys go too.
    void HideAfterBuy() {
        ClearSale();
        AnnounceDeactivateNextFrame();
    }
    void Handle(const Message& message) override;
    void LogClickBuy() override;
    void LogSuccessBuy(const std::string& packName) override;
    void OnBought(const std::string& packName) override;

    // The title of a pack: "Starter Pack" for the starter and its follow-up, else "Explore Offer " and
    // the pack's number less one.
    static std::string TitleOf(const std::string& packName);

protected:
    const char* MainItem() const override { return "ss_001"; }
    void OnExpiredAtStart() override;
    bool ReloadsPackOnShow() const override { return false; }
    void OnQuestRow(const SaleConfig& row) override;
    void OnShowPack(const Pack& pack) override;
    std::vector<ZelMessageType> MoreMessages() const override { return {ZelMessageType::OnSaleQuestTimeOut}; }

private:
    // The starter's time-out: the follow-up pack starts now. False when the pack list lacks it.
    bool StartFollowUp();
};

} // namespace game
