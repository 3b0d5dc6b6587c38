// The small box beside a storage cell: the item's name, description and count, and for unlocked materials
// and tools the exchange button that turns units into experience (one per tap, or one every 0.1 s while
// held), with a find button that points at a source of the item. Scene service: one live instance.
#pragma once

#include "core/container/SceneService.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Material.h"

#include <functional>
#include <string>

namespace game {

class EleInventoryUI;

class InfoInventory : public SceneService<InfoInventory> {
public:
    // The box sits this far (world units) to the left of the cell.
    static constexpr float OFFSET_X = 0.65f;
    // Held time after which the held button repeats, and the step of the hold routine (real seconds).
    static constexpr float HOLD_REPEAT_AFTER = 0.8f;
    static constexpr float HOLD_STEP = 0.1f;
    static constexpr const char* EXP_ICON = "ss_999";

    // Scene data.
    engine::WeakRef<engine::Text> nameText;
    engine::WeakRef<engine::Text> description;
    engine::WeakRef<engine::Text> textLock;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Text> textExp;
    engine::WeakRef<engine::Image> buttonExchangeExp;
    engine::WeakRef<engine::GameObject> buttonFind;
    engine::WeakRef<engine::GameObject> exchangePanel;
    engine::WeakRef<engine::GameObject> popup; // the frame
    // The drawn box inside the frame, kept on the screen when the cell is near its edge (optional).
    engine::WeakRef<engine::GameObject> body;
    engine::MaterialPtr grayMat = engine::Material::Grey();
    engine::AudioClipPtr clickClip;
    // Set by Init.
    std::string id;
    engine::WeakRef<EleInventoryUI> currentElement;
    std::function<void()> onClose;
    engine::RoutineHandle delayExchangeRoutine;
    float touchTime = 0;
    int exp = 0;

    void Init(EleInventoryUI* element, engine::Vector2 position, std::function<void()> closeAction);
    // Runs onClose and hides the box.
    void Close();

    // The exchange button's pointer events.
    void OnTouchExchange();
    void OnReleaseExchange();
    void OnExitExchange();
    // Turns one unit into experience.
    void Exchange();
    // Points at a source; the box goes at once, the storage popup on the next frame.
    void Find();

    // Whether the exchange button takes taps now.
    bool CanExchange() const { return canExchange_; }

    // A press outside the two buttons closes the box.
    void Update() override;

private:
    engine::Routine HoldRoutine();
    void StopHold();
    void KeepBodyOnScreen();
    void SetButtonGrey(bool grey);
    void SetButtonTint(engine::Color tint);

    bool canExchange_ = false;
};

} // namespace game
