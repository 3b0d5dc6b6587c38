// The zone's loop follows the camera in and out.
#include "world/camera/MusicZone.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Collider2D.h"

namespace game {

namespace {
// Starts a looping clip when the main camera enters the zone's trigger and stops it when the
// camera leaves; colliders without the MainCamera tag are ignored.
bool IsMainCamera(const engine::Collider2D* other) {
    return other != nullptr && other->gameObject()->CompareTag("MainCamera");
}
} // namespace

void MusicZone::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!IsMainCamera(other)) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip, true, 0);
}

// The sound to stop is named by its clip, so clip must stay the same while the camera is inside.
void MusicZone::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsMainCamera(other)) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->StopSfx(clip);
}

} // namespace game
