// The play-testers' cheat panel: buttons and fields that set the quest level, experience, gems, coins,
// energy and inventory room, move the clock forward, skip or bring back tutorials, forget an island, hide
// camera layers and check the ad provider.
//
// It shows only on devices of the remote play-tester list: the component switches itself off when its scene
// starts and, one frame after the cloud services report ready, either switches itself on again (a tester)
// or hides its object for good. Every cheat acts only while the component is on, so a panel whose services
// never become ready does nothing when tapped.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/InputField.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class CheatButton : public engine::Component {
public:
    static constexpr const char* CHEAT_SCENE = "Cheat";
    // The first tutorial: recorded as played, a save counts as one to keep.
    static constexpr const char* FIRST_TUTORIAL = "tt1_1_2";
    static constexpr int ENERGY_SECONDS = 120;

    // The layers the main camera draws when the panel starts.
    static std::vector<std::string> InitialMasks() {
        return {"Default", "Water", "UI", "Background", "Cloud", "Mineral"};
    }

    engine::WeakRef<engine::InputField> inputFieldQuestLevel;
    engine::WeakRef<engine::InputField> inputFieldGem;
    engine::WeakRef<engine::InputField> inputFieldExp;
    engine::WeakRef<engine::InputField> inputFieldCoin;
    engine::WeakRef<engine::InputField> inputFieldMapClear;
    engine::WeakRef<engine::InputField> inputFieldSetInventory;
    std::vector<std::string> currentMasks = InitialMasks();
    // What the panel draws (its opening button and sheet), shown only once the device is known to be a
    // tester; none when the panel's own object is all there is.
    engine::WeakRef<engine::GameObject> testerView;

    void Start() override;

    // Every main quest below the level in `inputFieldQuestLevel` becomes completed (with its dialog and
    // tutorials played), every other one not, and the player is at that level with no experience.
    void OnClickGoQuest();
    void OnClickGoMapReset();
    // Skips tutorials now and from now on.
    void DisableTut();
    // Skips tutorials from now on and records the first one as played; nothing is marked for saving.
    void DisableTutSplash();
    void EnableTut();
    void OnClickSetExp();
    void OnClickSetGem();
    void OnClickSetCoin();
    // The clock moves `hour` hours forward for the rest of the run and the energy of those hours is added
    // (up to the cap); nothing is marked for saving. A jump past the clock's 32-bit range is refused.
    void OnClickAddTime(int hour);
    // Hides the named layer when the main camera draws it, shows it otherwise.
    void OnClickCulling(const std::string& layerMask);
    // Forgets the island in `inputFieldMapClear` (not the one being played).
    void OnClearMapData();
    void OnClickSetInventory();
    void OnClickResetInventory();
    void OnClickSetFullEnergy();
    void OnClickTestAds();

private:
    engine::Routine ShowForTesters();
    // The field's text as an integer; none (logged) for a missing field or a text that is no integer.
    std::optional<int> ReadNumber(const engine::WeakRef<engine::InputField>& field, const char* name) const;
    // Cheats run only once the device was found on the tester list.
    bool Allowed() const;
    void GoQuest(int level);
    void ClearMapData(int mapId);
    void ApplyMasks() const;
};

} // namespace game
