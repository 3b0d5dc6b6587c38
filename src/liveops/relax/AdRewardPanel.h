// The popup that shows one won reward of the ads ladder. The reward is already the player's when it opens
// (granted and saved by the claim); its close sends the reward's icons flying and refreshes the ladder,
// once. Popup: one lazily made instance per scene, reached through Instance().
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <functional>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class AdRewardPanel : public BasePopup<AdRewardPanel> {
public:
    static constexpr const char* EARN_SOURCE = "ads_relax";
    static constexpr const char* EARN_SUB = "Ads";

    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> volume;
    engine::WeakRef<engine::Button> closeBtn;
    CountObject data;
    std::function<void()> onClose;
    bool canClick = true;

    void Show(const CountObject& reward, std::function<void()> closed);
    void OnClickClose();

private:
    engine::Tween scale_;
    std::uint64_t request_ = 0;
};

} // namespace game
