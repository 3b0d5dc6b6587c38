// The summary of what the settlement of an expired pass granted: one row per reward, premium rows from
// their own template, the icons flying off when it closes. Made by the pass icon from its content address
// for one settlement and closed by the player.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "progression/sidequests/SideQuestPass.h"

#include <functional>
#include <vector>

namespace game {

class PopupGiftElement;

class SideQuestRewardPanel : public engine::Component {
public:
    static constexpr double SCALE_SECONDS = 0.5;

    // Template data.
    engine::WeakRef<engine::GameObject> popup;
    ObjectTemplate normalElementTemplate;
    ObjectTemplate premiumElementTemplate;
    engine::WeakRef<engine::GameObject> rewardHolder;
    engine::AudioClipPtr appearClip;
    engine::AudioClipPtr disappearClip;
    engine::WeakRef<engine::Text> titleText;
    // The view the rows scroll in; it is moved to its far end once the summary has opened.
    engine::WeakRef<engine::ScrollRect> scrollView;

    // Run time.
    std::vector<engine::WeakRef<PopupGiftElement>> elements;
    std::function<void()> onClickClose;

    // Nothing for an empty list.
    void Show(const std::vector<SideQuestNotedReward>& rewards, int mapId);
    void OnClickClose();
};

} // namespace game
