// SDL, SDL_image and SDL_ttf start once for all holders; SDL counts its own subsystems.
#include "app/render/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace game {

namespace {
int holders = 0; // main thread only, like all drawing
}

SdlLibraries::SdlLibraries(uint32_t subsystems) {
    if (holders == 0) {
        if (SDL_Init(0) != 0) {
            error_ = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) error_ = std::string("TTF_Init: ") + TTF_GetError(); // texts fall back to none
    }
    ++holders;
    counted_ = true;
    if (subsystems != 0 && SDL_InitSubSystem(subsystems) != 0) {
        error_ = std::string("SDL_InitSubSystem: ") + SDL_GetError();
        ok_ = false;
        return;
    }
    subsystems_ = subsystems;
    ok_ = true;
}

SdlLibraries::~SdlLibraries() {
    if (!counted_) return; // SDL itself never started
    if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
    if (--holders > 0) return;
    if (TTF_WasInit() > 0) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

} // namespace game
