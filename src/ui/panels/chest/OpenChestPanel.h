// The chest panel: the chest, its price and the chance of each of its possible rewards, with the rewards
// floating around it in bubbles; its open button pays, and the opening view inside it plays the opening.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Sprite.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IChestPanel.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class BubbleChest;
class ChestElement;
class OpenChest;
struct ResourceData;

class OpenChestPanel : public BasePopup<OpenChestPanel, IChestPanel> {
public:
    static constexpr int CHANCE_ROWS = 9;
    static constexpr double BUBBLE_SCALE_STEP = 0.1;
    static constexpr double FLOAT_START_DELAY = 1.0; // real time
    static constexpr float FLOAT_MIN_SECONDS = 1.0f;
    static constexpr float FLOAT_MAX_SECONDS = 2.0f;
    static constexpr float FLOAT_HEIGHT = 10.0f;
    // Where the bubbles float, in the panel's space.
    static constexpr std::array<engine::Vector3, CHANCE_ROWS> START_POSITIONS = {{
        {-272.7f, 253.3f, 0},
        {271.5f, 253.2f, 0},
        {-174.3f, 103.8f, 0},
        {171.4f, 104.5f, 0},
        {-326.6f, 36.0f, 0},
        {-1.9f, 43.0f, 0},
        {322.2f, 36.9f, 0},
        {-134.0f, -63.7f, 0},
        {128.5f, -64.2f, 0},
    }};

    // Template data.
    engine::AudioClipPtr openClip;
    std::vector<engine::WeakRef<ChestElement>> elements; // the chance list's rows
    std::vector<engine::WeakRef<BubbleChest>> bubbles;
    engine::WeakRef<OpenChest> popupOpen;
    engine::WeakRef<engine::Image> iconBtn;
    engine::WeakRef<engine::Image> fxChest;
    std::array<engine::SpritePtr, 3> spriteFx;
    engine::WeakRef<engine::Text> quantityBtnText;
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::GameObject> openChestBtn;
    engine::WeakRef<engine::GameObject> chest2;
    engine::WeakRef<engine::GameObject> chest3;
    engine::WeakRef<engine::GameObject> chest4;
    engine::WeakRef<engine::GameObject> popupInfo;

    // Run time.
    std::function<void()> openChest;
    std::array<engine::Vector3, CHANCE_ROWS> startPos = START_POSITIONS;
    std::string id;

    // The chest kind of a chest id: 0, 1, 2 for "r_002", "r_003", "r_004"; -1 for any other.
    static int ChestKind(const std::string& chestId);
    // The chance in percent of reward list `row` of a design row, read as the reward draw reads it: the
    // rate of the row minus the rate before it, the last list taking what the last rate leaves. -1 when
    // the row has no such list, the list is empty, or no rate leads to it.
    static int ChanceOf(const ResourceData& data, int row);

    void Show(const std::string& chestId, std::function<void()> onOpen) override;
    void InitPanel(const std::string& chestId);
    // The chest has been paid for: the opening view starts with its rewards.
    void PopupGiftInit(const std::vector<CountObject>& rewards) override;
    bool HasOpeningView() const override;
    void OnClickOpen();
    void ShowInfo();
    void Close();

private:
    engine::Routine FloatBubble(std::size_t index);
    void StopFloating();

    std::vector<engine::RoutineHandle> floating_;
};

} // namespace game
