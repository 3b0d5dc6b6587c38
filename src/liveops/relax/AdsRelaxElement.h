// One step of the rewarded-ads ladder (its reward, number, claimed marks and highlight), and the small
// amount label of a reward.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class AdsRelaxElement : public engine::Component {
public:
    static constexpr float HIGHLIGHT_PARTICLE_SCALE = 2;

    engine::WeakRef<engine::GameObject> effect;
    engine::WeakRef<engine::GameObject> highlight; // carries a particle effect
    engine::WeakRef<engine::Button> btn;
    engine::WeakRef<engine::Image> tickIcon;
    engine::WeakRef<engine::Image> mask;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Image> background;
    engine::WeakRef<engine::Text> volume;
    engine::WeakRef<engine::Text> checkPointText;
    int index = 0;

    // The step's number is its position among its parent's children, from 1.
    void InitData(const CountObject& data);
    // Claimed marks exactly when `hasWatch`; no highlight, not tappable.
    void Init(bool hasWatch);
    // The next step to claim: highlighted and tappable.
    void SetNext();
    bool IsTappable() const;

private:
    std::uint64_t request_ = 0;
};

// A reward's amount label; its fourth child is the plus sign.
class RewardElement : public engine::Component {
public:
    engine::WeakRef<engine::Text> text;

    void Init(int amount);
    void HidePlusSign();
};

} // namespace game
