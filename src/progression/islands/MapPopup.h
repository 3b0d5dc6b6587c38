// The island list: one card per island in a horizontal list. Other screens open it pointing at an island.
// Its cards' own rules (locks, downloads, event islands, travel) come with the island list's own step.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "progression/islands/MapElement.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class MapPopup : public BasePopup<MapPopup> {
public:
    // The closing is a little shorter than the shared one.
    static constexpr double CLOSE_SECONDS = 0.49;

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the window
    engine::WeakRef<engine::ScrollRect> scrollView;
    engine::AudioClipPtr appearClip;
    engine::AudioClipPtr disappearClip;
    std::vector<engine::WeakRef<MapElement>> elements;

    // Opens the list with its sound and the shared scale-up.
    void Show();
    void OnClickClose();
    // Opens the list when it is hidden, shows the arrow on the card of that island and scrolls to it. An
    // island without a card is logged and nothing else happens.
    void PointToIsland(int32_t index);
    // Moves the list so that the card stands where the list starts: the content's x becomes minus the card's.
    void ScrollToTargetObject(engine::RectTransform* target);
};

} // namespace game
