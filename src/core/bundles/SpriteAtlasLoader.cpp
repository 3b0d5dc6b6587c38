// Island-themed mineral pictures by sheet and name.
#include "core/bundles/SpriteAtlasLoader.h"

#include "engine/scene/GameObject.h"
#include "engine/services/RemoteContent.h"

namespace game {

// On each enable, builds an address from the current sheet name and the name of the sprite already
// shown, requests it, and replaces the sprite when the load succeeds; without a sheet, renderer or
// sprite nothing is requested.
std::string SpriteAtlasLoader::MineralSheet() {
    return mineralSheet ? mineralSheet() : std::string();
}

void SpriteAtlasLoader::Awake() {
    if (!spriteRenderer.IsSet()) spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void SpriteAtlasLoader::OnEnable() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (renderer == nullptr || renderer->sprite == nullptr) return;
    const std::string sheet = MineralSheet();
    if (sheet.empty()) return;
    // A sheet "ores" and a shown sprite "iron" give "ores.png[iron]".
    const std::string address = sheet + ".png[" + renderer->sprite->name + "]";
    engine::WeakRef<engine::SpriteRenderer> target(renderer);
    engine::RemoteContent::Current().LoadSprite(address)->OnCompleted(
        [target](const engine::ContentRequest<engine::SpritePtr>& done) {
            if (auto* r = target.Get(); r && done.succeeded()) r->sprite = done.result();
        });
}

} // namespace game
