// A growth-fund step row.
#include "liveops/growth/GrowthPackElement.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/text/GameUtils.h"
#include "data/accessors/offers/DataWrapperGrowthPack.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "ui/framework/ItemProp.h"

namespace game {

namespace {
// Fills one step row and carries out its claim. InitData stores the step and its pack, and Init
// then picks the claim, claimed or buy look from the claim record and the player's level, so
// InitData has to run first. The buy button is settled in a delayed call, and a press on it is
// passed on to the button in iapButton. OnClickClaim checks the records again, adds the energy and
// swaps the two claim buttons itself, without another Init.
void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}
} // namespace

void GrowthPackElement::InitData(const GrowthPackData& step, const std::string& pack, int index) {
    if (engine::Text* text = textReward.Get()) text->text = std::to_string(step.energy);
    data = step;
    packName = pack;
    // An index outside the colour list leaves the background as it was.
    if (engine::Image* back = bg.Get();
        back != nullptr && index >= 0 && static_cast<std::size_t>(index) < bgSprites.size())
        back->color = bgSprites[static_cast<std::size_t>(index)];
}

void GrowthPackElement::Init(bool boughtPack) {
    const bool claimed = DataWrapperGrowthPack::HasClaimedPack(data.id);
    SetShown(btnClaimed, claimed);
    SetShown(btnClaim, !claimed);
    const bool below = DataWrapperInfo::Level() < data.level;
    // The step's own level already counts as reached: for a step of level 10, a player at 9 gets
    // the grey button and the unlock text, a player at 10 the normal button and the claim text.
    SetClaimLook(below);
    if (engine::Text* text = textClaim.Get())
        text->text = below ? GameUtils::GetTranslateText("unlock_at_level", {std::to_string(data.level)})
                           : GameUtils::GetTranslateText("claim");
    // The row's buy button changes at the next frame, after the popup's own buy button was bound.
    engine::WeakRef<GrowthPackElement> weak(this);
    ManagerExtension::DelayInvoke(
        this,
        [weak, below, boughtPack] {
            GrowthPackElement* live = weak.Get();
            if (live == nullptr) return;
            if (below)
                SetShown(live->btnBuy, false);
            else
                live->TakeOverBuy(boughtPack);
        },
        0, true);
    if (engine::Text* text = textLevel.Get())
        text->text =
            GameUtils::GetTranslateText("Reach level").append(" ").append(std::to_string(data.level));
}

void GrowthPackElement::TakeOverBuy(bool boughtPack) {
    engine::GameObject* row = btnBuy.Get();
    if (row == nullptr) return;
    if (auto* button = row->GetComponent<engine::Button>()) {
        // Init can run several times on one row, so the earlier listener goes first; otherwise one
        // press would invoke the purchase button more than once.
        button->onClick.RemoveAllListeners();
        engine::WeakRef<engine::GameObject> source = iapButton;
        button->onClick.AddListener(
            [source] {
                if (engine::GameObject* buy = source.Get())
                    if (auto* original = buy->GetComponent<engine::Button>()) original->onClick.Invoke();
            },
            Lifetime());
    }
    row->SetActive(!boughtPack);
}

void GrowthPackElement::SetClaimLook(bool locked) {
    locked_ = locked;
    engine::GameObject* claim = btnClaim.Get();
    if (claim == nullptr) return;
    if (auto* image = claim->GetComponent<engine::Image>()) {
        // The colour is read once, before the first tint. On later calls the image may already be
        // grey, and keeping that value would leave an unlocked button grey.
        if (!claimColourKept_) {
            claimColour_ = image->color;
            claimColourKept_ = true;
        }
        image->color = locked ? grayMat : claimColour_;
    }
    if (auto* button = claim->GetComponent<engine::Button>()) button->SetInteractable(!locked);
}

bool GrowthPackElement::ClaimLocked() const {
    return locked_;
}

void GrowthPackElement::OnClickClaim() {
    // The claim button stays pressable on a reached step whose fund is not bought, because Init
    // looks only at the level; the purchase is therefore checked here.
    if (DataWrapperGrowthPack::HasClaimedPack(data.id) || DataWrapperInfo::Level() < data.level ||
        !DataWrapperIAP::HasBoughtPack(packName))
        return;
    // The claim and the new energy are both set before the save, so that one save covers them
    // together. With 40 energy and a step worth 100, the total becomes 140.
    DataWrapperGrowthPack::ClaimPack(data.id);
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + data.energy);
    if (auto* save = ManagerContainer::FindManager<DataController>()) save->SaveData(true);
    GameUtils::LogCurrencyEarn("ss_000", packName, data.energy, "IAP");
    ItemProp::Spawn("ss_000", data.energy, gameObject(), true);
    SetShown(btnClaim, false);
    SetShown(btnClaimed, true);
}

} // namespace game
