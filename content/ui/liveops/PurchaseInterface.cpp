// The purchase overlay as scene data: a full-screen shade that takes every touch while it is up, and a
// frame with the headline and the detail line.
#include "content/ui/liveops/PurchaseInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "liveops/panels/ShopPanel.h"
#include "liveops/purchases/IAPTransactionStatus.h"
#include "liveops/purchases/PurchaseIcons.h"
#include "ui/framework/ItemProp.h"

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;

// Above the popups, the dialogs and the tutorials; below the sign-in overlay.
constexpr int PURCHASE_OVERLAY_ORDER = 500;
const Color kShade(0, 0, 0, 0.6f);

void FillPurchaseIcons() {
    PurchaseIcons::Fill(
        [](const std::string& itemId, int amount, GameObject* from, float duration) {
            ShopPanel* shop = ShopPanel::ExistingInstance();
            GameObject* target =
                shop != nullptr && shop->gameObject()->activeInHierarchy() ? shop->gemIcon.Get() : nullptr;
            if (target == nullptr || from == nullptr) return;
            const engine::Vector3 at = ItemProp::OverlayPointOf(from);
            ItemProp::Spawn(itemId, amount, engine::Vector2{at.x, at.y}, target, true, duration);
        },
        [](const std::vector<CountObject>& items, GameObject* from) {
            // From where the button is now: a button that hides on its purchase still sends every icon.
            if (from == nullptr) return;
            const engine::Vector3 at = ItemProp::OverlayPointOf(from);
            ItemProp::Spawn(items, engine::Vector2{at.x, at.y}, true);
        });
}
} // namespace

void BuildPurchaseInterface() {
    auto* canvas = ReferenceCanvas("IAPTransactionStatus", PURCHASE_OVERLAY_ORDER);
    auto* overlay = canvas->AddComponent<IAPTransactionStatus>();
    auto* shade = Panel("Panel", canvas, kShade);
    shade->raycastTarget = true;
    auto* frame = Box("Frame", shade->gameObject(), {0, 0}, {440, 280}, kFrameEdge, "UI/popup_frame.png");
    Box("Face", frame, {0, 0}, {428, 268}, kFrame, Touch::PassesThrough);
    overlay->transactionStatus = Caption("TextTransactionStatus", frame, {0, 80}, 34, "", {400, 70});
    overlay->buyStatus = FitCaption("TextBuyStatus", frame, {0, -40}, 24, "", {400, 150});
    shade->gameObject()->SetActive(false);
    overlay->panel = shade->gameObject();
    FillPurchaseIcons();
}

} // namespace game
