// The common tweens, built on property tweeners and the path tweener.
#include "engine/tween/Tweens.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <optional>

namespace engine {

namespace {

// Moves a transform through a path; reports the given way-points as the path reaches them.
class PathTweener final : public Tweener {
public:
    // The path is not built here: the start position is unknown until the tween begins, so the
    // way-points are only stored.
    PathTweener(Transform* transform, std::vector<Vector3> points, PathType type, PathSpace space,
                int resolution)
        : transform_(transform)
        , points_(std::move(points))
        , type_(type)
        , space_(space)
        , resolution_(resolution) {}

    // Takes the transform's position after any delay as node 0. Relative way-points are all
    // offsets from that start, not from each other: start x = 1 with points 2 and 5 gives nodes at
    // 1, 3 and 6.
    void Begin(bool relative) override {
        const Vector3 start = Read();
        std::vector<Vector3> nodes{start};
        for (Vector3 p : points_)
            nodes.push_back(relative ? start + p : p);
        // A first way-point on the start is the start itself: it adds no segment.
        firstIsStart_ = nodes.size() > 1 && Vector3::Distance(nodes[0], nodes[1]) < kSamePoint;
        // Drops the start and keeps the way-point, which becomes node 0. If it was the only
        // way-point, a single node of length 0 remains.
        if (firstIsStart_) nodes.erase(nodes.begin());
        path_.emplace(std::move(nodes), type_, resolution_);
        next_ = 0;
    }

    // Needs the path made by Begin. Eased values outside 0..1 are held at the ends of the path, so
    // back curves do not overshoot here.
    void Apply(double eased) override {
        const double distance = eased >= 1 ? path_->Length() : eased * path_->Length();
        Write(path_->PointAt(distance));
        const int count = static_cast<int>(points_.size());
        // One long step can pass several way-points, hence the loop; a callback may stop the
        // tween, hence the check on each turn.
        while (next_ < count && !owner->killed) {
            // Way-point 2 is node 3 when the start was kept, and node 2 when it was dropped.
            const std::size_t node = static_cast<std::size_t>(next_) + (firstIsStart_ ? 0 : 1);
            if (path_->NodeDistance(node) > distance + kSamePoint) break;
            // Moves on before the callback: a callback that completes the tween re-enters Apply,
            // which must not report this way-point again.
            const int reached = next_++;
            if (owner->onWaypoint) owner->onWaypoint(reached);
        }
    }

    // Asked for after Begin by speed-based tweens: a path of length 12 at speed 4 lasts 3 seconds.
    double Length() const override { return path_ ? path_->Length() : 0; }
    // Called between Restart loops only, so a Yoyo tween reports each way-point once, not once per
    // loop.
    void Rewind() override { next_ = 0; }

private:
    // In position units; serves both to match a way-point with the start and to absorb rounding
    // when a node is reached.
    static constexpr double kSamePoint = 1e-5;

    Vector3 Read() const {
        return space_ == PathSpace::World ? transform_->position() : transform_->localPosition;
    }
    void Write(Vector3 p) const {
        if (space_ == PathSpace::World) {
            transform_->SetPosition(p);
        } else {
            transform_->localPosition = p;
        }
    }

    // Not owned. The tween is made with this transform as its target, and GoTo checks that target
    // before it applies values.
    Transform* transform_;
    std::vector<Vector3> points_;
    PathType type_;
    PathSpace space_;
    int resolution_;
    std::optional<TweenPath> path_;
    bool firstIsStart_ = false;
    int next_ = 0;
};

// Ties accessors to one transform and keys the tween by it. The accessors outlive this call, so
// they hold a pointer to the transform.
template <class T, class Get, class Set>
Tween TransformTween(Transform& transform, std::string_view property, Get get, Set set, T to,
                     double duration) {
    Transform* t = &transform;
    return Tweens::To<T>(
        TweenTarget(transform), property, [t, get] { return get(*t); }, [t, set](const T& v) { set(*t, v); },
        to, duration);
}

} // namespace

// Every tween except sequences is made here. A negative duration becomes 0, which plays as one
// instant loop. The property is kept as a view, so its text must outlive the tween; string
// literals do.
Tween Tweens::Make(TweenTarget target, std::string_view property, std::unique_ptr<Tweener> tweener,
                   double duration) {
    auto state = std::make_shared<TweenState>();
    state->duration = duration > 0 ? duration : 0;
    state->target = std::move(target);
    state->property = property;
    // A plain back pointer, since the state owns the tweener; it must be set before the move
    // empties the local pointer.
    tweener->owner = state.get();
    state->tweener = std::move(tweener);
    // The manager keeps the state alive; the returned handle is only a weak reference.
    Engine::Current().Service<TweenManager>().Add(state);
    return Tween(state);
}

Tween Tweens::Move(Transform& transform, Vector3 to, double duration) {
    return TransformTween<Vector3>(
        transform, "position", [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); }, to, duration);
}

Tween Tweens::MoveLocal(Transform& transform, Vector3 to, double duration) {
    return TransformTween<Vector3>(
        transform, "localPosition", [](Transform& t) -> Vector3 { return t.localPosition; },
        [](Transform& t, Vector3 v) { t.localPosition = v; }, to, duration);
}

// Rewrites x and z as they are at each step, so it can run beside MoveLocalX. Both share the
// "localPosition" key, so stopping that property stops both.
Tween Tweens::MoveLocalY(Transform& transform, float y, double duration) {
    return TransformTween<float>(
        transform, "localPosition", [](Transform& t) { return t.localPosition.y; },
        [](Transform& t, float v) {
            t.localPosition = {t.localPosition.x, v, t.localPosition.z};
        },
        y, duration);
}

Tween Tweens::MoveLocalX(Transform& transform, float x, double duration) {
    return TransformTween<float>(
        transform, "localPosition", [](Transform& t) { return t.localPosition.x; },
        [](Transform& t, float v) {
            t.localPosition = {v, t.localPosition.y, t.localPosition.z};
        },
        x, duration);
}

Tween Tweens::Scale(Transform& transform, float uniform, double duration) {
    return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 to, double duration) {
    return TransformTween<Vector3>(
        transform, "localScale", [](Transform& t) -> Vector3 { return t.localScale; },
        [](Transform& t, Vector3 v) { t.localScale = v; }, to, duration);
}

Tween Tweens::ScaleX(Transform& transform, float x, double duration) {
    return TransformTween<float>(
        transform, "localScale", [](Transform& t) { return t.localScale.x; },
        [](Transform& t, float v) {
            t.localScale = {v, t.localScale.y, t.localScale.z};
        },
        x, duration);
}

Tween Tweens::ScaleY(Transform& transform, float y, double duration) {
    return TransformTween<float>(
        transform, "localScale", [](Transform& t) { return t.localScale.y; },
        [](Transform& t, float v) {
            t.localScale = {t.localScale.x, v, t.localScale.z};
        },
        y, duration);
}

// The angle is a plain number with no choice of the shorter way: from 350 to 10 it turns back
// through 340 degrees.
Tween Tweens::RotateZ(Transform& transform, float degrees, double duration) {
    return TransformTween<float>(
        transform, "localRotation", [](Transform& t) -> float { return t.localRotationZ; },
        [](Transform& t, float v) { t.localRotationZ = v; }, degrees, duration);
}

// Uses the same property names as Move and MoveLocal, so stopping by property also catches paths
// in that space.
Tween Tweens::Path(Transform& transform, std::vector<Vector3> points, double duration, PathType type,
                   PathSpace space, int resolution) {
    return Make(TweenTarget(transform), space == PathSpace::World ? "position" : "localPosition",
                std::make_unique<PathTweener>(&transform, std::move(points), type, space, resolution),
                duration);
}

// Has no target: stopping by target never finds it and no object's end stops it. Use the handle,
// KillAll or SetTarget, and keep whatever the callback captures alive.
Tween Tweens::Value(float from, float to, double duration, std::function<void(float)> onStep) {
    return Make({}, "value",
                std::make_unique<PropertyTweener<float>>(
                    from,
                    [fn = std::move(onStep)](const float& v) {
                        if (fn) fn(v);
                    },
                    to),
                duration);
}

Tween Tweens::Value(int from, int to, double duration, std::function<void(int)> onStep) {
    return Make({}, "value",
                std::make_unique<PropertyTweener<int>>(
                    from,
                    [fn = std::move(onStep)](const int& v) {
                        if (fn) fn(v);
                    },
                    to),
                duration);
}

Tween Tweens::Value(Vector3 from, Vector3 to, double duration, std::function<void(Vector3)> onStep) {
    return Make({}, "value",
                std::make_unique<PropertyTweener<Vector3>>(
                    from,
                    [fn = std::move(onStep)](const Vector3& v) {
                        if (fn) fn(v);
                    },
                    to),
                duration);
}

Tween Tweens::Value(Color from, Color to, double duration, std::function<void(Color)> onStep) {
    return Make({}, "value",
                std::make_unique<PropertyTweener<Color>>(
                    from,
                    [fn = std::move(onStep)](const Color& v) {
                        if (fn) fn(v);
                    },
                    to),
                duration);
}

Sequence Tweens::NewSequence() {
    auto state = std::make_shared<SequenceState>();
    Engine::Current().Service<TweenManager>().Add(state);
    return Sequence(state);
}

// Stopping the handle before the delay has passed drops the callback.
Tween Tweens::DelayedCall(double delay, std::function<void()> callback) {
    Sequence sequence = NewSequence();
    sequence.AppendInterval(delay).AppendCallback(std::move(callback));
    return sequence;
}

int Tweens::Kill(const TweenTarget& target, TweenEnd end) {
    return Engine::Current().Service<TweenManager>().Kill(target, end);
}

// Names must match exactly: "position" leaves "localPosition" tweens running.
int Tweens::Kill(const TweenTarget& target, std::string_view property, TweenEnd end) {
    return Engine::Current().Service<TweenManager>().Kill(target, end, property);
}

// Includes tweens without a target. Those made by callbacks during the call are not stopped.
int Tweens::KillAll(TweenEnd end) {
    return Engine::Current().Service<TweenManager>().KillAll(end);
}

// Paused tweens and those still in their delay count too.
bool Tweens::IsTweening(const TweenTarget& target) {
    return Engine::Current().Service<TweenManager>().IsTweening(target);
}

int Tweens::ActiveCount() {
    return Engine::Current().Service<TweenManager>().ActiveCount();
}

} // namespace engine
