// The level-up popup: it takes over the screen when the player's level rises, with the new level, a title
// animation and up to six rows of what the level unlocks, and closes on a release once it has been up for
// LOCK_SECONDS. Popup: one instance per scene, preloaded so that it hears every level-up.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/pool/ObjectPool.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/ILevelupPopup.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// One row: the unlocked thing's name and icon.
class UnlockItemElement : public engine::Component {
public:
    static constexpr double POP_SECONDS = 0.25;

    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Image> imageItem;

    // A building unlock "<id>x<level>" reads as the building's name, " lv" and the level; anything else by
    // its own name. The row pops in once its icon has arrived.
    void Init(const std::string& id);
    // The name a row shows for an unlock id.
    static std::string UnlockName(const std::string& id);
};

class LevelupUI : public BasePopup<LevelupUI, ILevelupPopup>, public IMessageHandle {
public:
    static constexpr int MAX_ROWS = 6;
    static constexpr float LOCK_SECONDS = 2.0f;
    static constexpr int PRE_ORDER_LEVEL = 4;
    static constexpr const char* SECOND_ISLAND = "island_2";

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame that scales
    engine::WeakRef<engine::Text> textLevel;
    ObjectTemplate unlockItemElementTemplate;
    engine::WeakRef<engine::GameObject> unlockPanel; // holds the rows
    engine::AudioClipPtr appearClip;
    engine::WeakRef<UISkeletonAnimationController> titleSkeleton;

    // The one pending close callback; setting it replaces the previous one.
    std::function<void()> onClose;
    bool canClose = false;

    void Initialize() override;
    void Handle(const Message& message) override;
    // Opens the popup for `level`; again while open, it refreshes and restarts the lock.
    void Init(int level);
    void SubscribeOnClose(std::function<void()> close) { onClose = std::move(close); }
    // As a dialog asked while the popup is up sees it.
    bool IsShown() const override { return gameObject()->activeSelf(); }
    void SetOnClose(std::function<void()> close) override { SubscribeOnClose(std::move(close)); }
    // What `level` unlocks, in row order: buildings, then items, then the second island.
    static std::vector<std::string> UnlockList(int level);

    void Update() override;
    void OnDestroy() override;

private:
    void Close();
    void Unsubscribe();

    engine::RoutineHandle unlockTimer_;
    bool subscribed_ = false;
    bool closing_ = false;
};

} // namespace game
