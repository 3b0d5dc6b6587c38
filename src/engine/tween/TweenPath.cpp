// Arc-length tables for path tweens, so that speed along the path is constant on curves too.
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

namespace {
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, double u) {
    const double u2 = u * u, u3 = u2 * u;
    auto axis = [&](float a, float b, float c, float d) {
        return static_cast<float>(0.5 * ((2 * b) + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u2 +
                                         (-a + 3 * b - 3 * c + d) * u3));
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z)};
}
} // namespace

TweenPath::TweenPath(std::vector<Vector3> nodes, PathType type, int resolution)
    : nodes_(std::move(nodes))
    , type_(type) {
    if (nodes_.empty()) nodes_.push_back({});
    const int pieces = type_ == PathType::Linear ? 1 : std::max(1, resolution);
    const int segments = static_cast<int>(nodes_.size()) - 1;
    samples_.push_back({0, 0, 0});
    nodeDistance_.push_back(0);
    double distance = 0;
    for (int s = 0; s < segments; ++s) {
        Vector3 previous = nodes_[s];
        for (int k = 1; k <= pieces; ++k) {
            const double u = static_cast<double>(k) / pieces;
            const Vector3 point = k == pieces ? nodes_[s + 1] : Evaluate(s, u);
            distance += Vector3::Distance(previous, point);
            samples_.push_back({distance, s, u});
            previous = point;
        }
        nodeDistance_.push_back(distance);
    }
    length_ = distance;
}

Vector3 TweenPath::Evaluate(int segment, double u) const {
    const Vector3& a = nodes_[segment];
    const Vector3& b = nodes_[segment + 1];
    if (type_ == PathType::Linear) return Vector3::Lerp(a, b, static_cast<float>(u));
    // The ends are continued by reflection, so the curve leaves the first node and reaches the last one
    // heading along their segments.
    const Vector3 before = segment > 0 ? nodes_[segment - 1] : a * 2 - b;
    const Vector3 after = segment + 2 < static_cast<int>(nodes_.size()) ? nodes_[segment + 2] : b * 2 - a;
    return CatmullRom(before, a, b, after, u);
}

Vector3 TweenPath::PointAt(double distance) const {
    if (nodes_.size() == 1 || distance >= length_) return nodes_.back();
    if (distance <= 0) return nodes_.front();
    auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                               [](const Sample& s, double d) { return s.distance < d; });
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const double span = hi.distance - lo.distance;
    const double f = span > 0 ? (distance - lo.distance) / span : 0;
    // Within one sample piece the parameter is close enough to proportional to the distance.
    const double loU = lo.segment == hi.segment ? lo.u : 0;
    return Evaluate(hi.segment, loU + (hi.u - loU) * f);
}

} // namespace engine
