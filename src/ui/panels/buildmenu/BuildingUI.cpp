// The build menu's frame: show, close, tabs and their red dots.
#include "ui/panels/buildmenu/BuildingUI.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "progression/TutorialController.h"
#include "ui/hud/NotiController.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/buildmenu/AnimalElement.h"
#include "ui/panels/buildmenu/HouseElement.h"
#include "ui/panels/buildmenu/TabEnergy.h"

namespace game {

namespace {
// Opens and closes the build menu, switches its tabs and keeps the map from reacting to touches
// over it. Show activates the menu, slides the content in, selects a page through Tab and cancels
// a placement in progress. Tab brings each group's page, header, icon size and red dot in line
// with one index, then announces it on the message bus. Close is deferred, so the menu remains
// active for the rest of the call that asked for it, and disabling it releases the touch block.
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

// A missing controller counts as no tutorial running.
bool IsTutorialRunning() {
    const TutorialController* tutorials = TutorialController::Instance();
    return tutorials != nullptr && !tutorials->ActiveTutorial().empty();
}
} // namespace

void BuildingUI::Initialize() {
    if (PlayerPrefController::CurrentMap() == 1) return; // island 1 keeps the template's states
    for (std::size_t i = 0; i < uiGroups.size(); ++i) {
        const bool energy = static_cast<int>(i) == TAB_ENERGY;
        SetShown(uiGroups[i].layoutTab, energy);
        SetShown(uiGroups[i].button, energy);
    }
}

void BuildingUI::Show(int tab) {
    gameObject()->SetActive(true);
    if (auto* content = all.Get()) {
        // Ends a slide left from an earlier opening, so that two tweens do not move the same
        // panel.
        engine::Tweens::Kill(content->transform());
        engine::Tweens::MoveLocalY(content->transform(), 0, CONTENT_SLIDE_SECONDS);
    }
    // On island 3, for example, a request for tab 1 still opens tab 2, the one whose button
    // Initialize left on.
    Tab(PlayerPrefController::CurrentMap() == 1 ? tab : TAB_ENERGY);
    // A placement or a move in progress is cancelled: the object goes back, or a new one is dropped.
    if (MoveObjectUI* bar = MoveObjectUI::ExistingInstance()) bar->No();
}

void BuildingUI::Close() {
    // The menu may be destroyed before the delayed call runs, hence the weak reference.
    engine::WeakRef<engine::GameObject> self(gameObject());
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (NotiController* dots = NotiController::Instance()) dots->CheckNotiActive();
            if (auto* go = self.Get()) go->SetActive(false);
        },
        0);
}

void BuildingUI::Tab(int index) {
    currentTab_ = index;
    for (std::size_t i = 0; i < uiGroups.size(); ++i) {
        const BuildingUIGroup& group = uiGroups[i];
        const bool chosen = static_cast<int>(i) == index;
        SetShown(group.tab, chosen);
        // During a tutorial the chosen page is scrolled back to its start, so its cards are at a
        // known position. Otherwise the player's scroll position is kept.
        if (chosen && IsTutorialRunning())
            if (engine::GameObject* page = group.tab.Get())
                if (auto* scroll = page->GetComponentInChildren<engine::ScrollRect>())
                    scroll->SetHorizontalNormalizedPosition(0);
        if (auto* icon = group.icon.Get())
            icon->transform().localScale =
                chosen ? engine::Vector3(1, 1, 1)
                       : engine::Vector3(UNSELECTED_ICON_SCALE, UNSELECTED_ICON_SCALE, 1);
        SetShown(group.header, chosen);
        // The open tab has no dot. The group list comes from the scene and could be longer than
        // the five names, so the index is checked before a name is read. The Animal tab's key is
        // "buildingUI_noti_activeAnimal".
        const bool dot = !chosen && i < TAB_NAMES.size() &&
                         engine::PlayerPrefs::GetInt(std::string(NOTI_ACTIVE_PREF) + TAB_NAMES[i], 0) == 1;
        SetShown(group.noti, dot);
    }
    // Sent after the loop, so a listener finds the new page active and currentTab_ already
    // updated.
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnShowTab>({static_cast<int32_t>(index)}));
}

void BuildingUI::OnPointerEnter() {
    blocking_ = true;
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->SubscribeTouchBlocker(gameObject());
}

void BuildingUI::OnPointerExit() {
    blocking_ = false;
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->UnsubscribeTouchBlocker(gameObject());
}

// Runs at every disabling, whether or not the pointer was over the menu, so IsBlockingTouches is
// false once it is hidden.
void BuildingUI::OnDisable() {
    OnPointerExit();
}

void BuildingUI::TapBuildingCard(const std::string& buildingId) {
    for (HouseElement* card : gameObject()->GetComponentsInChildren<HouseElement>())
        if (card->Id == buildingId) card->OnClick();
}

// Goes straight to the card's placement step, so the usual count and gem test apply here as well.
// The loop does not stop at the first match.
void BuildingUI::SpawnAnimalCard(const std::string& animalId) {
    for (AnimalElement* card : gameObject()->GetComponentsInChildren<AnimalElement>())
        if (card->Id() == animalId) card->SpawnAnimal();
}

// Does nothing when the energy page or its component is absent.
void BuildingUI::TapFreeEnergy() {
    if (TabEnergy* energy = Page<TabEnergy>(TAB_ENERGY)) energy->OnClickFreeEnergy();
}

} // namespace game
