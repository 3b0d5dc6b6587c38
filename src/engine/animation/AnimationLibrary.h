// The animation assets of the running engine (skeletons and animation-state machines), read once by
// name from content and shared by everything using them.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/EngineService.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class AnimationLibrary final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    // Reads the text of a content file by its path under the content folder ("Skeletons/hero.json");
    // the shipped resources by default.
    using TextSource = std::function<std::optional<std::string>(const std::string& path)>;

    AnimationLibrary();
    static AnimationLibrary& Current();

    // "Skeletons/<name>.json" and "Animators/<name>.json". None, with an error log, when missing or
    // malformed; asked again, it is looked up again.
    SkeletonDataPtr GetSkeleton(const std::string& name);
    AnimatorControllerPtr GetController(const std::string& name);

    // Makes an asset known without content (tests, generated assets); replaces one of the same name.
    void Register(SkeletonDataPtr skeleton);
    void Register(AnimatorControllerPtr controller);
    bool RegisterSkeleton(const std::string& name, std::string_view json);
    bool RegisterController(const std::string& name, std::string_view json);
    void SetTextSource(TextSource source) { source_ = std::move(source); }

private:
    std::optional<std::string> Read(const std::string& path) const;

    std::map<std::string, SkeletonDataPtr, std::less<>> skeletons_;
    std::map<std::string, AnimatorControllerPtr, std::less<>> controllers_;
    TextSource source_;
};

} // namespace engine
