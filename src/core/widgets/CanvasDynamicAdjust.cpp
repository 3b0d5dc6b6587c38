// The canvas match by screen shape.
#include "core/widgets/CanvasDynamicAdjust.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/canvas/CanvasScaler.h"

#include <algorithm>

namespace game {

// Sets the canvas scaler's match from the screen's aspect ratio. Awake hands the current screen
// size to MatchFor, which touches no state, and stores the result on the scaler of the same
// object. There is no per-frame step, so a later change of window size does not reach the scaler
// from here.
std::optional<float> CanvasDynamicAdjust::MatchFor(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // The constants are the single-precision values the layouts were tuned with.
    constexpr float WIDEST_BLEND = 1.7777778f; // 16/9
    constexpr float NARROWEST = 1.3333334f;    // 4/3
    constexpr float BLEND_RANGE = 0.88888896f; // 16/9 - 4/3, as 8/9
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > WIDEST_BLEND) return 1.0f;
    // The lower clamp catches shapes narrower than 4:3: a 1080 x 1920 portrait screen has aspect
    // 0.5625, and its negative blend becomes 0.
    return std::clamp((aspect - NARROWEST) / BLEND_RANGE, 0.0f, 1.0f);
}

void CanvasDynamicAdjust::Awake() {
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr) return;
    const auto match = MatchFor(engine::Screen::width(), engine::Screen::height());
    if (!match) {
        engine::Log::Warning("CanvasDynamicAdjust: the screen has no size yet; the canvas match stays " +
                             std::to_string(scaler->matchWidthOrHeight));
        return;
    }
    scaler->matchWidthOrHeight = *match;
}

} // namespace game
