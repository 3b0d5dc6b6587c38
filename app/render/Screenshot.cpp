// Screenshots build their own renderer each time: they are rare, and the window's stays untouched.
#include "app/render/Screenshot.h"

#include "app/render/FontLibrary.h"
#include "app/render/OffscreenTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SdlLibraries.h"
#include "engine/scene/Screen.h"

namespace game {

bool Screenshot::Save(const std::string& path, std::string& error) {
    SdlLibraries sdl;
    if (!sdl.ok()) {
        error = sdl.error();
        return false;
    }
    FontLibrary fonts;
    OffscreenTarget target(engine::Screen::width(), engine::Screen::height());
    if (!target.ok()) {
        error = target.error();
        return false;
    }
    SceneRenderer renderer(target.renderer(), &fonts, SceneRenderer::DefaultContentDir(), target.surface());
    renderer.Draw();
    return target.SavePng(path, error);
}

} // namespace game
