// A skeleton asset: the names and durations of its animations, their events, its skins and its extent.
//
// Content keeps one small JSON file per skeleton, "Skeletons/<name>.json":
//   {"animations": [{"name": "Idle", "duration": 1.0, "events": [{"name": "step", "time": 0.5}]}],
//    "skins": ["default", "level2"], "bounds": {"x": -0.5, "y": 0, "width": 1, "height": 1.5}}
// "events", "skins" and "bounds" may be left out (skin "default" and a 1 x 1 box above the origin).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationEvent {
    std::string name;
    double time = 0; // seconds into the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    double duration = 0;
    std::vector<AnimationEvent> events; // by time
};

class SkeletonData {
public:
    std::string name;
    std::vector<AnimationData> animations;
    std::vector<std::string> skins{"default"};
    // Drawn extent around the object's origin, in its local units.
    float boundsX = -0.5f, boundsY = 0, boundsWidth = 1, boundsHeight = 1;

    const AnimationData* FindAnimation(std::string_view animation) const;
    bool HasSkin(std::string_view skin) const;

    // Reads the JSON form; none (and `error` says why) when it is malformed. Entries with a bad name or
    // duration are refused with the rest, so content mistakes surface at once.
    static std::shared_ptr<const SkeletonData> Parse(std::string name, std::string_view json,
                                                     std::string* error);
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

} // namespace engine
