// Particle effect timing: delay, emission for the main duration, then the last particles' lifetime.
#include "engine/animation/ParticleSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

template <class Fn> void ParticleSystem::ForEach(ParticleChildren children, const Fn& fn) {
    if (children == ParticleChildren::Exclude) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        fn(*p);
}

void ParticleSystem::Play(ParticleChildren children) {
    Engine& engine = Engine::Current();
    const int64_t frame = engine.InFrame() ? engine.frameCount() : -1;
    ForEach(children, [frame](ParticleSystem& p) {
        p.playing_ = true;
        p.emitting_ = true;
        p.time_ = 0;
        // Update skips this frame, so time counts from the next one; -1 skips nothing.
        p.playFrame_ = frame;
        ++p.plays_;
    });
}

void ParticleSystem::Stop(ParticleChildren children) {
    ForEach(children, [](ParticleSystem& p) {
        // A repeated Stop must not move stoppedAt_, or the last particles would live longer.
        if (!p.emitting_) return;
        p.emitting_ = false;
        p.stoppedAt_ = p.time_;
        // With no lifetime to wait out, playing ends here and not at the next Update.
        if (p.startLifetime <= 0) p.playing_ = false;
    });
}

void ParticleSystem::Clear(ParticleChildren children) {
    ForEach(children, [](ParticleSystem& p) {
        p.emitting_ = false;
        p.playing_ = false;
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(ParticleChildren::Exclude);
}

void ParticleSystem::OnDisable() {
    Clear(ParticleChildren::Exclude);
}

void ParticleSystem::Update() {
    if (!playing_ || (playFrame_ >= 0 && playFrame_ == Engine::Current().frameCount())) return;
    time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (emitting_ && !looping && time_ >= startDelay + duration - kEpsilon) {
        emitting_ = false;
        // The planned end, not the time reached, so a long frame does not prolong the effect. With
        // delay 0.5, duration 1 and lifetime 0.2, emission ends at 1.5 and playing at 1.7; a frame
        // landing on 1.8 ends both.
        stoppedAt_ = startDelay + duration;
    }
    if (!emitting_ && time_ >= stoppedAt_ + startLifetime - kEpsilon) playing_ = false;
}

} // namespace engine
