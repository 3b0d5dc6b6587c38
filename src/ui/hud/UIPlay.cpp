// The HUD's group alphas and the paths it opens.
#include "ui/hud/UIPlay.h"

#include "core/pool/AnimatorSkeletonController.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "objects/buildings/BuildingObject.h"
#include "ui/framework/Seam.h"
#include "ui/panels/BuildingUI.h"
#include "ui/panels/InventoryUI.h"
#include "world/map/MapManager.h"

namespace game {

namespace {
void FadeBar(engine::CanvasGroup* bar, float to) {
    if (bar == nullptr) return;
    engine::Tweens::Kill(bar);
    bar->Fade(to, UIPlay::BOTTOM_FADE_SECONDS);
}
} // namespace

void UIPlay::OnRegistration() {
    Seam<IShortfallPaths>::Fill(&LiveAs<IShortfallPaths>);
    Seam<IHudCounters>::Fill(&LiveAs<IHudCounters>);
}

void UIPlay::OnDestroy() {
    SceneService<UIPlay>::OnDestroy();
    // A HUD woken since (in a scene loaded beside this one) keeps the seams.
    if (Instance() != nullptr) return;
    Seam<IShortfallPaths>::Clear(&LiveAs<IShortfallPaths>);
    Seam<IHudCounters>::Clear(&LiveAs<IHudCounters>);
}

engine::GameObject* UIPlay::CounterIcon(HudCounter counter) const {
    switch (counter) {
    case HudCounter::Bag:
        return bag.Get();
    case HudCounter::Gem:
        return gemIcon.Get();
    case HudCounter::Energy:
        return energyIcon.Get();
    case HudCounter::Exp:
        return expIcon.Get();
    case HudCounter::Build:
        return buildIcon.Get();
    }
    return nullptr;
}

engine::GameObject* UIPlay::DiningTable() const {
    MapManager* map = MapManager::Instance();
    BuildingObject* table = map != nullptr ? map->GetBuildingById(DINING_TABLE) : nullptr;
    if (table == nullptr) return nullptr;
    if (AnimatorSkeletonController* visual = table->CurrentSkeleton()) return visual->gameObject();
    return table->gameObject();
}

void UIPlay::Show() {
    if (auto* group = canvasGroup.Get()) group->alpha = 1;
}

void UIPlay::Hide() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
}

void UIPlay::ShowBottomUI() {
    FadeBar(panelBot.Get(), 1);
}

void UIPlay::HideBottomUI() {
    FadeBar(panelBot.Get(), 0);
}

void UIPlay::OnClickAddGem() {
    // The gem sales and the gem shop are where this path leads; a scene without them has nowhere to send
    // the player, which the log says instead of failing silently.
    engine::Log::Info("gem shortfall: no gem shop in this scene");
}

void UIPlay::OnClickAddEnergy() {
    if (auto* dot = notiEnergy.Get()) dot->SetActive(false);
    engine::PlayerPrefs::SetString(NOTI_ENERGY_PREF, "false");
    if (auto* menu = BuildingUI::Instance()) menu->Show(BuildingUI::TAB_ENERGY);
}

void UIPlay::OnClickBuildingIcon() {
    if (auto* menu = BuildingUI::Instance()) menu->Show(BuildingUI::TAB_BUILDING);
}

void UIPlay::OnClickStorageIcon() {
    if (auto* storage = InventoryUI::Instance()) storage->Show();
}

} // namespace game
