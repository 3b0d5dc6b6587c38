// Animation assets by name, cached per engine.
#include "engine/animation/AnimationLibrary.h"

#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"

namespace engine {

AnimationLibrary& AnimationLibrary::Current() {
    return Engine::Current().Service<AnimationLibrary>();
}

// Assets are read through Resources unless another source is set.
AnimationLibrary::AnimationLibrary()
    : source_([](const std::string& path) { return Resources::LoadText(path); }) {}

std::optional<std::string> AnimationLibrary::Read(const std::string& path) const {
    // An empty source counts as a missing asset; calling it would throw.
    std::optional<std::string> text = source_ ? source_(path) : std::nullopt;
    if (!text) Log::Error("Animation asset missing: " + path);
    return text;
}

// The cache is asked first, so a skeleton registered under this name wins over the file. Otherwise
// "hero" is read from "Skeletons/hero.json", parsed and kept, and later calls return the same
// shared data.
SkeletonDataPtr AnimationLibrary::GetSkeleton(const std::string& name) {
    if (auto it = skeletons_.find(name); it != skeletons_.end()) return it->second;
    const std::string path = "Skeletons/" + name + ".json";
    auto text = Read(path);
    // Failures are not cached: the next request reads, and logs, again, so an asset that becomes
    // available later is still found.
    if (!text) return nullptr;
    std::string error;
    SkeletonDataPtr data = SkeletonData::Parse(name, *text, &error);
    if (!data) {
        Log::Error("Animation asset " + path + " is malformed: " + error);
        return nullptr;
    }
    skeletons_[name] = data;
    return data;
}

// Works as GetSkeleton does, with its own cache and folder, so a controller and a skeleton may
// share a name.
AnimatorControllerPtr AnimationLibrary::GetController(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    const std::string path = "Animators/" + name + ".json";
    auto text = Read(path);
    if (!text) return nullptr;
    std::string error;
    AnimatorControllerPtr controller = AnimatorController::Parse(name, *text, &error);
    if (!controller) {
        Log::Error("Animation asset " + path + " is malformed: " + error);
        return nullptr;
    }
    // Filed under the name asked for, whereas Register files an asset under the name it carries.
    controllers_[name] = controller;
    return controller;
}

void AnimationLibrary::Register(SkeletonDataPtr skeleton) {
    // Replaces an asset already filed under that name; whoever holds the earlier pointer keeps the
    // earlier data. Null is ignored. The name is read before the pointer is moved, as the move
    // happens only in the assignment itself.
    if (skeleton) skeletons_[skeleton->name] = std::move(skeleton);
}

void AnimationLibrary::Register(AnimatorControllerPtr controller) {
    if (controller) controllers_[controller->name] = std::move(controller);
}

// Parses before touching the cache, so malformed text returns false and leaves an earlier skeleton
// of that name in place.
bool AnimationLibrary::RegisterSkeleton(const std::string& name, std::string_view json) {
    std::string error;
    SkeletonDataPtr data = SkeletonData::Parse(name, json, &error);
    if (!data) {
        Log::Error("Skeleton asset '" + name + "' is malformed: " + error);
        return false;
    }
    Register(std::move(data));
    return true;
}

bool AnimationLibrary::RegisterController(const std::string& name, std::string_view json) {
    std::string error;
    // As with skeletons, nothing is replaced until the text has parsed.
    AnimatorControllerPtr controller = AnimatorController::Parse(name, json, &error);
    if (!controller) {
        Log::Error("Animator asset '" + name + "' is malformed: " + error);
        return false;
    }
    Register(std::move(controller));
    return true;
}

} // namespace engine
