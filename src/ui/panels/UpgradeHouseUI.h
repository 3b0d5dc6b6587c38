// The building upgrade panel: the building's picture, name, level, description and the stat the upgrade
// changes, and up to three requirement rows, each delivered on its own from the inventory or by paying
// gems for the shortfall. Delivered rows are saved at once; the last one levels the building up.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "objects/buildings/BuildingLevelUp.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IUpgradePanel.h"
#include "ui/framework/seams/TutorialTaps.h"
#include "ui/panels/RequirementRow.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class BuildingObject;
struct BuildingData;
struct BuildingState;

// One requirement row: a delivery is recorded in the building's state, and the last one levels it up.
class UpgradeHouseElement : public RequirementRow {
public:
    // Template values.
    engine::WeakRef<engine::GameObject> btnSearch;

    const std::string& ID() const { return id; }
    bool IsCompleted() const { return isCompleted; }

    void OnClickFindSource() override;
    // Delivers the row with whatever the player holds of the item (the tutorial's way past a shortfall).
    void ForceUpgrade();
    // Held in full and not delivered yet.
    bool CheckCanUpgrade() const;

protected:
    void Deliver() override;
    void ClosePanel() override;
    // Set twice so the gem text is laid out again at its final size.
    void SetShortGemFont(engine::Text& gem) override;
};

class UpgradeHouseUI : public BasePopup<UpgradeHouseUI, IUpgradePanel, IUpgradeRowTaps>,
                       public IMessageHandle {
public:
    static constexpr std::size_t ROWS = 3;
    static constexpr float BUILD_HOUSE_DELAY = BuildingLevelUp::NOTICE_DELAY;
    static constexpr double CLOSE_SECONDS = 0.49;
    static constexpr float ACTIVATE_DELAY = 0.45f;
    static constexpr float PASSIVE_TUT_DELAY = 1.0f;
    static constexpr int FIND_HINT_ID = 2;
    static constexpr float CAMERA_SECONDS = 1.0f;

    // Template values.
    std::vector<engine::WeakRef<UpgradeHouseElement>> elements;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> popup; // the node that scales
    engine::WeakRef<engine::GameObject> arrowIcon;
    engine::WeakRef<engine::GameObject> completePanel;
    std::string passiveTutTemplate;     // the find-button hint
    std::string textPassiveTutTemplate; // its text hint
    engine::WeakRef<engine::Text> textHouseName;
    engine::WeakRef<engine::Text> textLevel;
    engine::WeakRef<engine::Text> textDescription;
    engine::WeakRef<engine::Text> textStatCurrent;
    engine::WeakRef<engine::Text> textStatNext;
    engine::WeakRef<engine::Text> textStatSolo;
    engine::WeakRef<engine::Button> btnActivate;
    engine::WeakRef<engine::Button> btnUpgrade;
    engine::AudioClipPtr upgradeClip;

    engine::WeakRef<engine::GameObject> passiveTutObject;
    engine::WeakRef<engine::GameObject> textPassiveTutObject;

    // The building shown; none before the first Init or once it is gone.
    static BuildingObject* house();
    static BuildingState* houseState();

    void Initialize() override;
    void Handle(const Message& message) override;

    void Init(const std::string& buildingId, bool shouldPlayAnimation) override;
    bool IsOpen() const override { return gameObject()->activeSelf(); }
    void TapUpgradeRow(int row) override;
    void LevelUp();
    void OnClickClose();
    static void CloseStatic();
    void OnClickActivate();
    void OnClickUpgrade();
    void OnClickGoToNextHouse();
    void OnClickGoToPreviousHouse();
    void CheckCanUpgrade();
    void CheckSpawnPassiveTut();
    // (current, next) stat texts of the building's level and the next.
    static std::pair<std::string, std::string> GetStatChange(const std::string& buildingId);
    // The design row the panel asks for: the next level, clamped to the sheet.
    static const BuildingData* NextRow(const std::string& buildingId);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<BuildingObject*> UpgradeCandidates() const;
    void ShowHouse(BuildingObject* building);

    static inline engine::WeakRef<BuildingObject> house_;
    bool subscribed_ = false;
};

} // namespace game
