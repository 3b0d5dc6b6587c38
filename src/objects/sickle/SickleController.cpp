// The sickle button.
#include "objects/sickle/SickleController.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "objects/sickle/SickleIcon.h"
#include "ui/framework/UIHolder.h"
#include "world/camera/CameraController.h"

namespace game {

// Switches the sickle on and off and decides where its icon rests. The button flips isActive,
// makes the icon on first use, and sets highlight and icon to match. RestingPlace is shared with
// SickleIcon, which flies back to the same point after a drag: on a 1920 x 1080 screen it is pixel
// (1110, 690), converted to overlay space when there is a camera controller.
engine::Vector3 SickleController::RestingPlace() {
    const engine::Vector3 screen(static_cast<float>(engine::Screen::width() / 2 + REST_OFFSET),
                                 static_cast<float>(engine::Screen::height() / 2 + REST_OFFSET), 0);
    CameraController* camera = CameraController::Instance();
    return camera != nullptr ? camera->ScreenToOverlay(screen) : screen;
}

void SickleController::OnEnable() {
    if (engine::GameObject* light = highlight.Get()) light->SetActive(false);
    isActive = false;
}

void SickleController::OnClickSickle() {
    isActive = !isActive;
    SickleIcon* icon = sickleIcon.Get();
    if (icon == nullptr && !sickleTemplate.empty()) {
        UIHolder* holder = UIHolder::Instance();
        engine::GameObject* layer = holder != nullptr ? holder->itemPropCanvasOverlay.Get() : nullptr;
        engine::GameObject* made = engine::Engine::Current().Instantiate(sickleTemplate.name, layer);
        icon = made != nullptr ? made->GetComponent<SickleIcon>() : nullptr;
        sickleIcon = icon;
    }
    if (icon != nullptr) {
        // A flight back from an earlier drag may still be running; left alive, it would move the
        // icon off the position set next.
        engine::Tweens::Kill(icon->transform());
        icon->transform().SetPosition(RestingPlace());
        icon->gameObject()->SetActive(isActive);
    }
    if (engine::GameObject* light = highlight.Get()) light->SetActive(isActive);
}

} // namespace game
