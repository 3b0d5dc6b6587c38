// A world-space canvas of a tutorial step: it draws and takes touches through the scene's main camera,
// taken again after each scene unload (the main camera may have gone with the unloaded scene).
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class TutorialCameraAssign : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AssignMainCamera();

    engine::Event<const std::string&>::Token unloaded_ = 0;
};

} // namespace game
