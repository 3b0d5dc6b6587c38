// Making and stopping tweens: moves, scales, paths, values, any property through a getter and a setter,
// and sequences. Every tween runs on the main loop of the running engine.
#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenValue.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Transform;

// Drives one value of a target through a getter and a setter. They are called only while the target
// is alive, so they may hold a raw pointer to it.
template <class T> class PropertyTweener final : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    PropertyTweener(Getter get, Setter set, T to)
        : get_(std::move(get))
        , set_(std::move(set))
        , to_(to) {}
    // A fixed start value: the getter is not needed.
    PropertyTweener(T from, Setter set, T to)
        : set_(std::move(set))
        , start_(from)
        , to_(to)
        , fixedStart_(true) {}

    void Begin(bool relative) override {
        if (!fixedStart_ && get_) start_ = get_();
        end_ = relative ? TweenValue<T>::Add(start_, to_) : to_;
    }
    void Apply(double eased) override {
        if (set_) set_(TweenValue<T>::Interpolate(start_, end_, eased));
    }
    double Length() const override { return TweenValue<T>::Distance(start_, end_); }

private:
    Getter get_;
    Setter set_;
    T start_{};
    T to_{};
    T end_{};
    bool fixedStart_ = false;
};

// Where a path lies: in world space, or in the space of the transform's parent.
enum class PathSpace { World, Local };

struct Tweens {
    // Transforms; the target of each is the transform (its object's node).
    static Tween Move(Transform& transform, Vector3 to, double duration);      // world position
    static Tween MoveLocal(Transform& transform, Vector3 to, double duration); // local position
    static Tween MoveLocalY(Transform& transform, float y, double duration);
    static Tween MoveLocalX(Transform& transform, float x, double duration);
    static Tween Scale(Transform& transform, float uniform, double duration);
    static Tween Scale(Transform& transform, Vector3 to, double duration);
    static Tween ScaleX(Transform& transform, float x, double duration);
    static Tween ScaleY(Transform& transform, float y, double duration);
    static Tween RotateZ(Transform& transform, float degrees, double duration); // local rotation

    // Follows the way-points from the position the transform has when the tween starts; a first
    // way-point on that position adds no segment. OnWaypoint reports way-point i (of `points`) as the
    // path reaches it. With SetSpeedBased, `duration` is a speed in units per second.
    static Tween Path(Transform& transform, std::vector<Vector3> points, double duration,
                      PathType type = PathType::Linear, PathSpace space = PathSpace::World,
                      int resolution = 10);

    // Plain values with a per-step callback; give them a target with SetTarget to bind them to an owner.
    static Tween Value(float from, float to, double duration, std::function<void(float)> onStep);
    static Tween Value(int from, int to, double duration, std::function<void(int)> onStep);
    static Tween Value(Vector3 from, Vector3 to, double duration, std::function<void(Vector3)> onStep);
    static Tween Value(Color from, Color to, double duration, std::function<void(Color)> onStep);

    // Any value of a target, named by `property` so that its tweens can be stopped apart from the
    // target's others. This is how components add their own tweens (a camera's size, a group's alpha):
    //   Tweens::To<float>(camera, "orthographicSize", [c] { return c->size; }, [c](float v) { c->size = v; },
    //   3, 0.5)
    // `property` must outlive the tween (a literal).
    template <class T>
    static Tween To(TweenTarget target, std::string_view property, typename PropertyTweener<T>::Getter get,
                    typename PropertyTweener<T>::Setter set, T to, double duration) {
        return Make(std::move(target), property,
                    std::make_unique<PropertyTweener<T>>(std::move(get), std::move(set), to), duration);
    }

    // An empty sequence to append steps to; it starts in the next frame like any tween.
    static Sequence NewSequence();
    // Runs `callback` after `delay` seconds (game time unless SetClock says otherwise).
    static Tween DelayedCall(double delay, std::function<void()> callback);

    // Stopping by target; the count of tweens stopped (a sequence counts once).
    static int Kill(const TweenTarget& target, TweenEnd end = TweenEnd::Stop);
    static int Kill(const TweenTarget& target, std::string_view property, TweenEnd end = TweenEnd::Stop);
    static int KillAll(TweenEnd end = TweenEnd::Stop);
    static bool IsTweening(const TweenTarget& target);
    static int ActiveCount();

    static Tween Make(TweenTarget target, std::string_view property, std::unique_ptr<Tweener> tweener,
                      double duration);
};

} // namespace engine
