// The build menu: five tabs (buildings, animals, energy, decorations to buy, stored decorations); on
// islands other than 1 only the energy tab exists.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IBuildMenu.h"
#include "ui/framework/seams/TutorialTaps.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class BuildingUI : public BasePopup<BuildingUI, IBuildMenuTaps, IBuildMenu> {
public:
    // The tab numbering every caller of Show uses.
    static constexpr int TAB_BUILDING = 0;
    static constexpr int TAB_ANIMAL = 1;
    static constexpr int TAB_ENERGY = 2;
    static constexpr int TAB_BUY_DECOR = 3;
    static constexpr int TAB_DECOR_STORAGE = 4;
    static constexpr int TAB_COUNT = 5;
    // The tab names of the red-dot preferences, by tab number.
    static constexpr std::array<const char*, TAB_COUNT> TAB_NAMES = {"Building", "Animal", "Energy",
                                                                     "BuyDecor", "DecorStorage"};
    static constexpr const char* NOTI_ACTIVE_PREF = "buildingUI_noti_active";
    static constexpr double CONTENT_SLIDE_SECONDS = 0.1;
    static constexpr float UNSELECTED_ICON_SCALE = 0.74f;

    // The scene objects of one tab, set on the template.
    struct BuildingUIGroup {
        engine::WeakRef<engine::GameObject> tab; // the page
        engine::WeakRef<engine::GameObject> icon;
        engine::WeakRef<engine::GameObject> layoutTab;
        engine::WeakRef<engine::GameObject> header;
        engine::WeakRef<engine::GameObject> button;
        engine::WeakRef<engine::GameObject> noti;
    };

    // Scene data.
    engine::WeakRef<engine::GameObject> all; // the content panel
    std::vector<BuildingUIGroup> uiGroups;   // indexed by tab number

    // Away from island 1 only the energy tab's button is offered.
    void Initialize() override;
    // Opens the menu on `tab` (on islands other than 1 always on the energy tab).
    void Show(int tab);
    void ShowTab(int tab) override { Show(tab); }
    // Closes it one frame later; there is no closing animation.
    void Close();
    // Selects a tab and announces it (OnShowTab [index]).
    void Tab(int index);
    // The finger over the menu keeps the map from taking touches; bound to the menu's pointer events.
    void OnPointerEnter();
    void OnPointerExit();
    // Whether the menu blocks the map's touches now.
    bool IsBlockingTouches() const { return blocking_; }

    // The page component of a tab, or none.
    template <class T> T* Page(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= uiGroups.size()) return nullptr;
        engine::GameObject* page = uiGroups[static_cast<std::size_t>(index)].tab.Get();
        return page != nullptr ? page->GetComponent<T>() : nullptr;
    }

    // A menu that goes inactive while the finger is over it (a card closes it) takes its block with it.
    void OnDisable() override;

    // What the tutorials tap here: the shown building cards of an id, the shown animal cards of an animal,
    // the energy tab's gift.
    void TapBuildingCard(const std::string& buildingId) override;
    void SpawnAnimalCard(const std::string& animalId) override;
    void TapFreeEnergy() override;

    // The tab currently shown, -1 before the first Show.
    int currentTab() const { return currentTab_; }

private:
    int currentTab_ = -1;
    bool blocking_ = false;
};

} // namespace game
