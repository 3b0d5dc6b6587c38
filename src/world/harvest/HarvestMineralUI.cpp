// The harvest bubble: showing, dimming, the confirm and the close timer.
#include "world/harvest/HarvestMineralUI.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/PlayerPrefController.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/SpriteRenderer.h"
#include "ui/framework/Notify.h"
#include "world/progress/ITutorialRequests.h"

#include <algorithm>

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// Restarts the pop from zero width and height. A tween still running from an earlier Show is
// killed first, so that two do not write the same scale; OutBack overshoots POP_SCALE before
// settling on it.
void PopIn(engine::GameObject* panel) {
    if (panel == nullptr) return;
    engine::Transform& t = panel->transform();
    engine::Tweens::Kill(t);
    t.localScale = {0, 0, t.localScale.z};
    engine::Tweens::Scale(
        t, engine::Vector3(HarvestMineralUI::POP_SCALE, HarvestMineralUI::POP_SCALE, t.localScale.z),
        HarvestMineralUI::POP_SECONDS)
        .SetEase(engine::Ease::OutBack);
}
} // namespace

bool HarvestMineralUI::IsShown() const {
    return gameObject()->activeInHierarchy();
}

void HarvestMineralUI::Show(bool isUnlock, const CountObject& cost, int unlockLevel) {
    if (makePanels) {
        // Moved out and cleared before the call, so the panels are made once even if the maker
        // leads back into Show, and the function stays alive while it runs.
        const auto make = std::move(makePanels);
        makePanels = nullptr;
        make(*this);
    }
    // Must come before RestartCloseTimer, which starts no timer while the bubble is hidden.
    gameObject()->SetActive(true);
    PopIn(panelLock.Get());
    PopIn(panelUnlock.Get());
    cost_ = cost;
    hasCost_ = true;
    // Needed besides the restart in Activate, which returns early on a bubble already awake. One
    // shown again at 6 s therefore closes at 16 s, not at 10 s.
    RestartCloseTimer();
    if (engine::GameObject* lock = panelLock.Get()) lock->SetActive(!isUnlock);
    if (engine::GameObject* unlock = panelUnlock.Get()) unlock->SetActive(isUnlock);
    Recolour();
    if (engine::Text* amount = textAmount.Get()) amount->text = std::to_string(cost.count);
    if (engine::Text* level = textLevelUnlock.Get())
        level->text = GameUtils::GetTranslateText("Level ") + std::to_string(unlockLevel);
    Activate();
}

// Does nothing on a bubble already awake, so repeated calls do not put off its closing.
void HarvestMineralUI::Activate() {
    if (isActive_) return;
    isActive_ = true;
    SetAlpha(1);
    if (IsShown()) RestartCloseTimer();
}

// The close timer keeps running: a bubble shown at 0 s and dimmed at 4 s still closes at 10 s
// unless it is woken.
void HarvestMineralUI::Deactivate() {
    isActive_ = false;
    SetAlpha(DIMMED_ALPHA);
}

// Inactive children are included, so the hidden panel has the right opacity when it is switched
// on. Sprites are reset to white, while texts keep their own colour and change only in alpha.
void HarvestMineralUI::SetAlpha(float alpha) {
    for (engine::SpriteRenderer* renderer :
         gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderer->color = engine::Color(1, 1, 1, alpha);
    for (engine::Text* text : gameObject()->GetComponentsInChildren<engine::Text>(true))
        text->color.a = alpha;
}

void HarvestMineralUI::Recolour() {
    engine::SpriteRenderer* body = spriteRenderer.Get();
    // A data change can arrive before the first Show, when there is no cost to judge yet.
    if (body == nullptr || !hasCost_) return;
    // An advert ("ss_002") is paid by watching it, not from the inventory.
    const bool affordable = cost_.id == "ss_002" || DataWrapperItem::GetItem(cost_.id) >= cost_.count;
    // Holding exactly the cost is enough: with a cost of 5, 5 held gives blue and 4 gives red.
    const engine::SpritePtr& sprite = affordable ? spriteBubbleBlue : spriteBubbleRed;
    if (sprite) body->sprite = sprite;
}

// One tap can arrive both through the bubble and through its object, so canClick_ drops further
// calls until the end of the frame. A dimmed bubble only wakes; an awake one confirms, or posts
// the level notice while the lock panel is up.
void HarvestMineralUI::OnClick() {
    if (!canClick_) return;
    const engine::GameObject* lock = panelLock.Get();
    if (lock != nullptr && lock->activeSelf()) {
        if (isActive_)
            Notify::Post(GameUtils::GetTranslateText("Not enough level"));
        else
            Activate();
    } else if (isActive_) {
        // The confirm may close this bubble's owner; the bubble hides on the next frame either way.
        StartCoroutine(HideNextFrame());
        if (onClick) onClick();
    } else {
        Activate();
    }
    // The confirm may already have hidden the bubble. Clicks are then left allowed, since the
    // coroutine that allows them again is started only on a shown bubble.
    if (IsShown()) {
        canClick_ = false;
        StartCoroutine(AllowClickAtEndOfFrame());
    }
}

void HarvestMineralUI::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnOpenHarvestUI) {
        const engine::Component* other = message.Payload<ZelMessageType::OnOpenHarvestUI>().sender;
        // The opening bubble is the sender and must not close itself; the others hide, which keeps
        // one open at a time.
        if (other != this) Hide();
    } else if (message.type == ZelMessageType::OnDataChange) {
        Recolour();
    }
}

void HarvestMineralUI::OnEnable() {
    if (MessageManager* bus = Bus()) {
        bus->SendMessage(Message::Of<ZelMessageType::OnOpenHarvestUI>({this}));
        // Guards against subscribing twice; OnDisable clears the flag.
        if (!subscribed_) {
            bus->AddSubscriber(ZelMessageType::OnOpenHarvestUI, this);
            bus->AddSubscriber(ZelMessageType::OnDataChange, this);
            subscribed_ = true;
        }
    }
    // Covers a bubble that was hidden before its end-of-frame wait could allow clicks again.
    canClick_ = true;
}

void HarvestMineralUI::OnDisable() {
    if (subscribed_) {
        if (MessageManager* bus = Bus()) {
            bus->RemoveSubscriber(ZelMessageType::OnOpenHarvestUI, this);
            bus->RemoveSubscriber(ZelMessageType::OnDataChange, this);
        }
        subscribed_ = false;
    }
    // Cleared so that the next Show gets past the early return in Activate and restores full
    // opacity.
    isActive_ = false;
    if (onDisable) onDisable();
}

// Dims an awake bubble when the press is released elsewhere. A click on the bubble or its source
// collider is left to OnClick. A release that is not a click dims it if it ends over any collider,
// even its own, and leaves it awake over none.
void HarvestMineralUI::Update() {
    if (!isActive_ || !engine::Input::GetMouseButtonUp(0)) return;
    TouchInputHelper* helper = TouchInputHelper::Instance();
    if (helper == nullptr) return;
    const std::vector<engine::Collider2D*>& hits = helper->GetAllRaycastHit();
    if (TouchInputHelper::IsClick()) {
        const engine::Collider2D* source = sourceCollider.Get();
        const bool onOwn = std::any_of(hits.begin(), hits.end(), [&](const engine::Collider2D* hit) {
            return hit == source || hit->gameObject()->GetComponentInParent<HarvestMineralUI>(true) == this;
        });
        if (!onOwn) Deactivate();
    } else if (!hits.empty()) {
        Deactivate();
    }
}

void HarvestMineralUI::RestartCloseTimer() {
    if (delayCloseCoroutine_.IsRunning()) StopCoroutine(delayCloseCoroutine_);
    if (IsShown()) delayCloseCoroutine_ = StartCoroutine(CloseAfterDelay());
}

void HarvestMineralUI::Hide() {
    gameObject()->SetActive(false);
}

// The tutorial is checked once, when the timer starts: one that begins during the wait does not
// stop the closing, and one that ends starts no timer until the bubble is next shown or woken.
// With SkipTutorial set, the timer runs regardless.
engine::Routine HarvestMineralUI::CloseAfterDelay() {
    const ITutorialRequests* tutorials = ITutorialRequests::Slot().Get();
    const bool tutorialRunning = tutorials != nullptr && tutorials->IsTutorialRunning();
    // A tutorial that points at the bubble keeps it open until it is confirmed.
    if (tutorialRunning && !PlayerPrefController::SkipTutorial()) co_return;
    co_await engine::WaitSeconds{CLOSE_DELAY};
    Hide();
}

engine::Routine HarvestMineralUI::AllowClickAtEndOfFrame() {
    co_await engine::WaitEndOfFrame{};
    canClick_ = true;
}

engine::Routine HarvestMineralUI::HideNextFrame() {
    co_await engine::NextFrame{};
    Hide();
}

} // namespace game
