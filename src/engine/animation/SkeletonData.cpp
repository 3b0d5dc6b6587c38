// Reading skeleton assets from their JSON form.
#include "engine/animation/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
using nlohmann::json;

// Turns the JSON text of one skeleton into a SkeletonData, or into null plus a message. Parse
// fills the object step by step, hands each animation to ReadAnimation and returns at the first
// failure, so a caller gets a complete asset or none. Messages go through Fail, whose constant
// false lets a reader report and return in one statement; a null error pointer just drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A missing key counts as success and leaves out as the caller set it, which is how defaults
// survive; only a value that is not a finite number fails.
bool ReadNumber(const json& object, const char* key, double& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

bool ReadAnimation(const json& item, AnimationData& animation, std::string* error) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
        return Fail(error, "an animation has no name");
    }
    animation.name = item["name"].get<std::string>();
    if (animation.name.empty()) return Fail(error, "an animation has an empty name");
    // Presence is tested separately because ReadNumber accepts a missing key; a duration of 0
    // passes.
    if (!item.contains("duration") || !ReadNumber(item, "duration", animation.duration) ||
        animation.duration < 0) {
        return Fail(error, "animation '" + animation.name + "' has no valid duration");
    }
    if (auto events = item.find("events"); events != item.end()) {
        if (!events->is_array())
            return Fail(error, "animation '" + animation.name + "': events is not a list");
        for (const auto& e : *events) {
            AnimationEvent event;
            // A missing time stays 0, and both ends of the range count: with duration 1.0 an event
            // at 1.0 is kept, while one at 1.2 refuses the whole asset.
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
                !ReadNumber(e, "time", event.time) || event.time < 0 || event.time > animation.duration) {
                return Fail(error, "animation '" + animation.name + "' has a malformed event");
            }
            event.name = e["name"].get<std::string>();
            double number = 0;
            // These values are read leniently, unlike the time: one of the wrong type leaves its
            // field at the default.
            if (ReadNumber(e, "int", number)) event.intValue = static_cast<int>(number);
            number = 0;
            if (ReadNumber(e, "float", number)) event.floatValue = static_cast<float>(number);
            if (auto s = e.find("string"); s != e.end() && s->is_string())
                event.stringValue = s->get<std::string>();
            animation.events.push_back(std::move(event));
        }
        // Stable, so events sharing a time keep their listed order: 0.5, 0.2, 0.5 become 0.2 and
        // then the two 0.5 entries as written.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return true;
}
} // namespace

// The pointer leads into the animations vector, so it holds only while this object lives and that
// vector is unchanged.
const AnimationData* SkeletonData::FindAnimation(std::string_view animation) const {
    for (const auto& a : animations) {
        if (a.name == animation) return &a;
    }
    return nullptr;
}

bool SkeletonData::HasSkin(std::string_view skin) const {
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string name, std::string_view text,
                                                        std::string* error) {
    // With exceptions switched off, bad syntax yields a discarded value, tested next.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Fail(error, "not a JSON object");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = std::move(name);
    auto animations = root.find("animations");
    if (animations == root.end() || !animations->is_array()) {
        Fail(error, "no animation list");
        return nullptr;
    }
    for (const auto& item : *animations) {
        AnimationData animation;
        if (!ReadAnimation(item, animation, error)) return nullptr;
        if (data->FindAnimation(animation.name)) {
            Fail(error, "animation '" + animation.name + "' is listed twice");
            return nullptr;
        }
        data->animations.push_back(std::move(animation));
    }
    if (auto skins = root.find("skins"); skins != root.end()) {
        if (!skins->is_array() || skins->empty()) {
            Fail(error, "skins is not a list of names");
            return nullptr;
        }
        // A given list replaces the built-in one: with only level2 listed, HasSkin refuses
        // default.
        data->skins.clear();
        for (const auto& s : *skins) {
            if (!s.is_string() || s.get<std::string>().empty()) {
                Fail(error, "skins is not a list of names");
                return nullptr;
            }
            data->skins.push_back(s.get<std::string>());
        }
    }
    if (auto bounds = root.find("bounds"); bounds != root.end()) {
        // Seeded with the defaults, so a bounds object holding just height 1.5 keeps x -0.5, y 0
        // and width 1.
        double x = data->boundsX, y = data->boundsY, w = data->boundsWidth, h = data->boundsHeight;
        if (!bounds->is_object() || !ReadNumber(*bounds, "x", x) || !ReadNumber(*bounds, "y", y) ||
            !ReadNumber(*bounds, "width", w) || !ReadNumber(*bounds, "height", h) || w < 0 || h < 0) {
            Fail(error, "malformed bounds");
            return nullptr;
        }
        data->boundsX = static_cast<float>(x);
        data->boundsY = static_cast<float>(y);
        data->boundsWidth = static_cast<float>(w);
        data->boundsHeight = static_cast<float>(h);
    }
    return data;
}

} // namespace engine
