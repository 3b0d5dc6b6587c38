// The energy flash sale: when it may open, the offer and its confirm step, and the day's purchase count.
#include "liveops/sales/FlashSale.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/player/PlayerClassifyController.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleEnergy.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IBuildMenu.h"

#include <algorithm>

namespace game {

namespace {
// Decides when the flash offer may open and moves the player between the offer and a confirm step.
// CheckSpawn is the gate: it reads the last offer's stamp and the day's purchase count from the
// player preferences, then fills and shows the main frame. Closing that frame leads to the confirm
// frame, from which the player goes back to the offer or declines. Initialize has to run first,
// since it hooks the two buy buttons; a purchase through either raises the count and closes the
// popup.
constexpr int32_t kDay = 86400;

// The UTC calendar day of a Unix time.
int64_t UtcDay(int64_t t) {
    // The negative branch rounds down, where plain division would round toward zero: -1 gives
    // -86400 / 86400 = -1, not day 0. On the other side 86399 is day 0 and 86400 is day 1.
    return t >= 0 ? t / kDay : (t - kDay + 1) / kDay;
}
} // namespace

void FlashSale::Initialize() {
    if (engine::GameObject* node = confirmPopup.Get()) node->SetActive(false);
    if (engine::GameObject* node = mainPopup.Get()) node->SetActive(false);
    // The background is the popup's own object, so this is what makes IsActive false until
    // CheckSpawn opens the offer.
    Background()->SetActive(false);
    HookPurchase(buttonBuy.Get());
    HookPurchase(buttonBuyConfirm.Get());
}

// Each call appends another handler, so a button must be hooked once; hooked twice, one purchase
// would count as two against the quota. The weak reference lets the handler outlive the popup.
void FlashSale::HookPurchase(CustomPack* button) {
    if (button == nullptr) return;
    const engine::WeakRef<FlashSale> self(this);
    button->onPurchaseCompleted.push_back([self](const std::string& name) {
        if (FlashSale* sale = self.Get()) {
            sale->OnBuyIAP(name);
            sale->CloseAfterBought();
        }
    });
}

bool FlashSale::IsActive() const {
    return gameObject()->activeSelf();
}

std::string FlashSale::PackName() const {
    int segment = 0;
    if (auto* players = ManagerContainer::FindManager<PlayerClassifyController>())
        segment = players->GetPlayerClassifyLevel();
    // An out-of-range level falls to the nearest end of the table. With the default idSuffix,
    // level 9 becomes 6 and gives "flash_energy_4", while level -1 becomes 0 and gives
    // "flash_energy_1".
    segment = std::clamp(segment, 0, static_cast<int>(idSuffix.size()) - 1);
    return std::string(idPrefix).append(std::to_string(idSuffix[static_cast<std::size_t>(segment)]));
}

void FlashSale::CheckSpawn() {
    if (!DataWrapperTutorialDialog::HasDialogPlayed(ENERGY_DIALOG) ||
        !DataWrapperTutorialDialog::HasTutorialPlayed(ENERGY_TUTORIAL))
        return;
    // A running energy sale holds the flash offer back, so the two do not compete. This check
    // comes before the stamp is touched and costs no cooldown.
    if (SaleEnergy* energySale = SaleCollectionPanel::FindSale<SaleEnergy>();
        energySale != nullptr && energySale->IsActive())
        return;
    const std::string packName = PackName();
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* pack = packs ? packs->GetPackByName(packName) : nullptr;
    if (pack == nullptr) {
        // Without the pack there is no cooldown, quota or price to offer.
        engine::Log::Error("No pack name " + packName + " found");
        return;
    }
    const int32_t now = TimeManager::UnixTimeNow();
    const int32_t shown = engine::PlayerPrefs::GetInt(SHOW_STAMP_KEY);
    // A new UTC day resets the count and skips the cooldown. With showCoolDown 3600, an offer at
    // 1000 blocks one at 4000 (3000 < 3600) but not one at 4600. An offer at 86000 does not block
    // one at 86500, because midnight lies between. The subtraction is done in 64 bits so that it
    // cannot overflow.
    if (UtcDay(shown) != UtcDay(now))
        engine::PlayerPrefs::SetInt(BOUGHT_TODAY_KEY, 0);
    else if (static_cast<int64_t>(now) - shown < pack->showCoolDown)
        return;
    if (engine::PlayerPrefs::GetInt(BOUGHT_TODAY_KEY) >= pack->quota) return;

    // Stamped once every gate is passed, so a refused check does not restart the cooldown, while
    // an offer closed without buying still does.
    engine::PlayerPrefs::SetInt(SHOW_STAMP_KEY, now);
    // Both buttons get the same pack, so the confirm step sells exactly what the offer showed.
    if (CustomPack* buy = buttonBuy.Get()) buy->SetupPack(packName);
    if (CustomPack* buy = buttonBuyConfirm.Get()) buy->SetupPack(packName);
    if (engine::Text* text = textSale.Get()) text->text = std::to_string(pack->sale).append("%\nMore");
    FirebaseServiceController::LogFlashSale("show_popup");
    Background()->SetActive(true);
    if (engine::GameObject* node = confirmPopup.Get()) node->SetActive(false);
    if (engine::GameObject* node = btnCloseMainPanel.Get()) node->SetActive(true);
    if (engine::GameObject* node = mainPopup.Get()) {
        node->SetActive(true);
        Grow(node, SHOW_SECONDS);
    }
    // The texts the offer shows now that it is up.
    const std::string amount = pack->amounts.empty() ? std::string("0") : std::to_string(pack->amounts[0]);
    if (engine::GameObject* holder = textEnergyHolder.Get())
        for (engine::Text* text : holder->GetComponentsInChildren<engine::Text>())
            text->text = amount;
}

void FlashSale::Grow(engine::GameObject* node, double seconds) {
    if (node == nullptr) return;
    // The scale starts from 0 so that the frame does not flash at full size before the tween.
    node->transform().SetLocalScale(0);
    ScaleIn(node, false, seconds);
}

void FlashSale::Shrink(engine::GameObject* node, double seconds, std::function<void()> then) {
    ScaleOut(node, std::move(then), seconds);
}

// The two tweens overlap: the confirm frame grows while the offer shrinks. The offer is
// deactivated at the end of its tween, as doing it earlier would cut the animation off.
void FlashSale::OnClickClose() {
    const engine::WeakRef<engine::GameObject> main(mainPopup);
    Shrink(mainPopup.Get(), SHOW_SECONDS, [main] {
        if (engine::GameObject* node = main.Get()) node->SetActive(false);
    });
    if (engine::GameObject* node = confirmPopup.Get()) {
        node->SetActive(true);
        Grow(node, SHOW_SECONDS);
    }
    if (engine::GameObject* node = btnCloseMainPanel.Get()) node->SetActive(false);
}

void FlashSale::OnClickCloseConfirmPopup() {
    const engine::WeakRef<FlashSale> self(this);
    // Here the steps run in sequence, unlike OnClickClose: the offer comes back after the confirm
    // frame has shrunk for 0.25 s, then takes 0.5 s to grow.
    Shrink(confirmPopup.Get(), BACK_SECONDS, [self] {
        FlashSale* sale = self.Get();
        if (sale == nullptr) return;
        if (engine::GameObject* node = sale->btnCloseMainPanel.Get()) node->SetActive(true);
        if (engine::GameObject* node = sale->mainPopup.Get()) {
            node->SetActive(true);
            sale->Grow(node, SHOW_SECONDS);
        }
        if (engine::GameObject* node = sale->confirmPopup.Get()) node->SetActive(false);
    });
}

void FlashSale::OnClickNo() {
    const engine::WeakRef<FlashSale> self(this);
    Shrink(confirmPopup.Get(), SHOW_SECONDS, [self] {
        FlashSale* sale = self.Get();
        if (sale == nullptr) return;
        if (engine::GameObject* node = sale->confirmPopup.Get()) node->SetActive(false);
        // The background goes down after the shrink, so IsActive stays true during the animation.
        // The build menu tab opens after that, and on map 1 alone.
        sale->Background()->SetActive(false);
        if (PlayerPrefController::CurrentMap() == 1)
            if (IBuildMenu* menu = Seam<IBuildMenu>::Instance()) menu->ShowTab(2);
    });
    FirebaseServiceController::LogFlashSale("no_thanks");
}

void FlashSale::OnClickBuyNow() {
    FirebaseServiceController::LogFlashSale("buy_now");
}

void FlashSale::OnBuyIAP(const std::string& /*packName*/) {
    // The count belongs to the UTC day of the last offer. CheckSpawn compares it with the pack's
    // quota and zeroes it when a later day begins.
    engine::PlayerPrefs::SetInt(BOUGHT_TODAY_KEY, engine::PlayerPrefs::GetInt(BOUGHT_TODAY_KEY) + 1);
}

void FlashSale::CloseAfterBought() {
    // IsActive turns false at once, before the frames finish. Both frames are then put away, since
    // the purchase may have come from either button.
    Background()->SetActive(false);
    for (engine::GameObject* node : {mainPopup.Get(), confirmPopup.Get()}) {
        const engine::WeakRef<engine::GameObject> weak(node);
        Shrink(node, SHOW_SECONDS, [weak] {
            if (engine::GameObject* shrunk = weak.Get()) shrunk->SetActive(false);
        });
    }
}

} // namespace game
