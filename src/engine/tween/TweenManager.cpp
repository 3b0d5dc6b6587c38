// Advancing tweens: each on its own clock, in creation order; ended ones are dropped after the pass.
#include "engine/tween/TweenManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

namespace {
void RunGuarded(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (...) {
        Log::Exception(what, std::current_exception());
    }
}
} // namespace

void KillTweenState(const std::shared_ptr<TweenState>& state, TweenEnd end) {
    if (!state || state->killed) return;
    if (end == TweenEnd::Complete && state->TargetAlive()) {
        try {
            state->Finish();
        } catch (...) {
            Log::Exception("tween completion", std::current_exception());
        }
        if (state->killed) return; // its completion callback stopped it already
    }
    state->MarkKilled();
    RunGuarded(state->onKill, "tween kill callback");
}

TweenManager::TweenManager() {
    hook_ = Engine::Current().AddHook(FramePhase::AfterRoutines, [this] { Advance(); });
}

TweenManager::~TweenManager() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

void TweenManager::Add(std::shared_ptr<TweenState> state) {
    Engine& engine = Engine::Current();
    // A tween made during a frame starts counting from that frame's clock: it first advances in the
    // next frame. One made between frames advances in the next frame too, by that frame's whole step.
    state->createdFrame = engine.InFrame() ? engine.frameCount() : -1;
    tweens_.push_back(std::move(state));
}

void TweenManager::Advance() {
    Engine& engine = Engine::Current();
    const int64_t frame = engine.frameCount();
    const double gameStep = engine.deltaTime();
    const double realStep = engine.unscaledDeltaTime();
    // Tweens made by callbacks during the pass join the list behind this bound.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->killed || s->nested) continue;
        if (!s->TargetAlive()) {
            s->MarkKilled(); // the target is gone: end silently, even while paused
            continue;
        }
        if (s->paused || s->createdFrame == frame) continue;
        const double step = s->clock == TweenClock::Game ? gameStep : realStep;
        if (step <= 0 && s->started) continue;
        bool alive = true;
        try {
            alive = s->GoTo(s->position + step);
        } catch (...) {
            // A throwing callback or setter ends its tween, never the frame.
            Log::Exception("tween", std::current_exception());
            s->MarkKilled();
            continue;
        }
        if (!alive) {
            s->MarkKilled(); // the target is gone: end silently
        } else if (s->completed && !s->killed) {
            s->MarkKilled();
            RunGuarded(s->onKill, "tween kill callback");
        }
    }
    std::erase_if(tweens_, [](const auto& s) { return s->killed || s->nested; });
}

int TweenManager::Kill(const TweenTarget& target, TweenEnd end, std::string_view property) {
    if (!target.IsSet()) return 0;
    std::vector<std::shared_ptr<TweenState>> matched;
    for (const auto& s : tweens_) {
        if (s->killed || s->nested) continue;
        // A tween whose target is gone ends silently, whatever object now lives at the same address.
        if (!s->TargetAlive()) {
            s->MarkKilled();
            continue;
        }
        if (s->Involves(target, property)) matched.push_back(s);
    }
    for (const auto& s : matched)
        KillTweenState(s, end);
    return static_cast<int>(matched.size());
}

int TweenManager::KillAll(TweenEnd end) {
    std::vector<std::shared_ptr<TweenState>> matched;
    for (const auto& s : tweens_) {
        if (s->killed || s->nested) continue;
        if (!s->TargetAlive()) {
            s->MarkKilled();
            continue;
        }
        matched.push_back(s);
    }
    for (const auto& s : matched)
        KillTweenState(s, end);
    return static_cast<int>(matched.size());
}

bool TweenManager::IsTweening(const TweenTarget& target, std::string_view property) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& s) {
        return !s->killed && !s->nested && s->TargetAlive() && s->Involves(target, property);
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& s) { return !s->killed && !s->nested; }));
}

} // namespace engine
