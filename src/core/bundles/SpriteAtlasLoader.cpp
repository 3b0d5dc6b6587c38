// Island-themed mineral pictures by sheet and name.
#include "core/bundles/SpriteAtlasLoader.h"

#include "data/save/PlayerPrefController.h"
#include "engine/scene/GameObject.h"
#include "engine/services/RemoteContent.h"

#if __has_include("world/MapManager.h")
#include "world/MapManager.h"
#define GAME_HAS_MAP_MANAGER 1
#endif

namespace game {

std::string SpriteAtlasLoader::MineralSheet() {
#ifdef GAME_HAS_MAP_MANAGER
    if (MapManager* map = MapManager::Instance()) return map->mineralMetaTexture;
#endif
    return {};
}

void SpriteAtlasLoader::Awake() {
    if (!spriteRenderer.IsSet()) spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void SpriteAtlasLoader::OnEnable() {
    const int island = PlayerPrefController::CurrentMap();
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    // The first two islands show the shared pictures.
    if (island == 1 || island == 2 || renderer == nullptr || renderer->sprite == nullptr) return;
    const std::string sheet = MineralSheet();
    if (sheet.empty()) return;
    const std::string address = sheet + ".png[" + renderer->sprite->name + "]";
    engine::WeakRef<engine::SpriteRenderer> target(renderer);
    engine::RemoteContent::Current().LoadSprite(address)->OnCompleted(
        [target](const engine::ContentRequest<engine::SpritePtr>& done) {
            if (auto* r = target.Get(); r && done.succeeded()) r->sprite = done.result();
        });
}

} // namespace game
