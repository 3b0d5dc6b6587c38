// Starts the SDL libraries that drawing needs (core, images, fonts) for as long as one holder lives.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class SdlLibraries {
public:
    // `subsystems` are SDL_INIT_* flags on top of the core (video for a window, audio for sound); offscreen
    // drawing needs none. Holders nest: the libraries stop with the last one.
    explicit SdlLibraries(uint32_t subsystems = 0);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    // False when SDL or one of the asked subsystems could not start; `error()` says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    uint32_t subsystems_ = 0;
    bool counted_ = false;
    bool ok_ = false;
    std::string error_;
};

} // namespace game
