// Stand-in for a video player that renders into a texture: this platform plays no video, so it keeps
// the file it was pointed at and the target it draws into, and reports playing once asked to.
#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace engine {

// A render target a player draws into: its pixel size and the name a raw image shows it by.
struct RenderTexture {
    int width = 0;
    int height = 0;
    std::string name;

    // "render-texture:<n>", unique in the process.
    static std::shared_ptr<RenderTexture> Create(int width, int height);
};

class VideoPlayer final : public Component {
public:
    std::string url; // the file to play
    std::shared_ptr<RenderTexture> targetTexture;
    bool playOnAwake = true;
    bool isLooping = true;

    bool isPlaying() const { return playing_; }
    void Play() { playing_ = !url.empty(); }
    void Stop() { playing_ = false; }

    void Start() override {
        if (playOnAwake) Play();
    }

private:
    bool playing_ = false;
};

} // namespace engine
