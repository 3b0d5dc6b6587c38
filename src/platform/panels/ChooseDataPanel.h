// The save chooser after a sign-in finds a cloud save: it waits while the cloud islands are read, then
// sets the level and gem count of the device save beside those of the cloud save, and keeps the one the
// player chooses. Popup: one instance per
// island scene, made with it (preloaded) so that the cloud restore finds it; reached through Instance().
#pragma once

#include "data/records/saved/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "platform/ISaveChooser.h"
#include "ui/framework/BasePopup.h"

#include <memory>

namespace game {

class ChooseDataPanel : public BasePopup<ChooseDataPanel>, public ISaveChooser {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame that scales
    engine::WeakRef<engine::Text> textLevelLocal;
    engine::WeakRef<engine::Text> textGemLocal;
    engine::WeakRef<engine::Text> textLevelCloud;
    engine::WeakRef<engine::Text> textGemCloud;
    engine::WeakRef<engine::GameObject> panelWait; // the waiting indicator

    // A choice was made since the last Show.
    bool hasClick = false;
    // The cloud save on offer.
    std::shared_ptr<GameData> cloudGameData;

    // The cloud save was found and its islands are loading: the waiting indicator over an invisible
    // choice.
    void Wait() override;
    // The cloud save is loaded: the two saves side by side.
    void Show(std::shared_ptr<GameData> gameData) override;
    // Keeps the device save: every island of the device is loaded and the whole save goes over the cloud
    // copy; the game goes on. Once per Show.
    void OnClickLocal();
    // Keeps the cloud save: it becomes the device save, is on the disk before the game restarts from it
    // through "Reset". Once per Show.
    void OnClickCloud();
    // Closes without a choice: no save changes.
    void OnClickClose() override;

    bool IsWaiting() const;

    void Initialize() override;
    void OnDestroy() override;
    // The gem count of a save: its first "ss_001" entry, 0 without one.
    static int GemsOf(const GameData& gameData);
};

} // namespace game
