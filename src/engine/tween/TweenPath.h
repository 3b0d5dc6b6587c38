// The geometry of path tweens: way-points joined by straight lines or a Catmull-Rom curve, walked at
// constant speed along the arc length.
#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

enum class PathType {
    Linear,     // straight segments between way-points
    CatmullRom, // a smooth curve through every way-point
};

class TweenPath {
public:
    // `resolution` is the number of pieces each curved segment is measured in (straight ones need one).
    TweenPath(std::vector<Vector3> nodes, PathType type, int resolution);

    double Length() const { return length_; }
    // The point at `distance` along the path (clamped to the path): exactly the last node at the end.
    Vector3 PointAt(double distance) const;
    // Distance along the path at which node `index` lies.
    double NodeDistance(std::size_t index) const { return nodeDistance_[index]; }
    std::size_t NodeCount() const { return nodes_.size(); }

private:
    struct Sample {
        double distance; // along the path
        int segment;
        double u; // curve parameter within the segment
    };
    Vector3 Evaluate(int segment, double u) const;

    std::vector<Vector3> nodes_;
    PathType type_;
    std::vector<Sample> samples_;
    std::vector<double> nodeDistance_;
    double length_ = 0;
};

} // namespace engine
