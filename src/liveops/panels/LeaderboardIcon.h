// The HUD icon of one running ranking event: its button, its milestone dot, its rank and time left.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class LeaderboardIcon : public engine::Component {
public:
    // Template data.
    engine::WeakRef<engine::GameObject> button; // the clickable body
    engine::WeakRef<engine::GameObject> noti;   // the milestone dot
    engine::WeakRef<engine::Text> textTop;
    engine::WeakRef<engine::Text> textCountDown;

    // An empty trigger point does nothing. A finished event hides the icon; a running one shows its button
    // and its dot.
    void Init(const std::string& triggerPoint);
    // The dot shows exactly when a milestone of the running event is reached and not claimed.
    void CheckNotiActive();

    const std::string& triggerPoint() const { return triggerPoint_; }

private:
    std::string triggerPoint_;
};

} // namespace game
