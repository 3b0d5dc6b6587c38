// Pictures by id through the bundle system, with aliases.
#include "core/bundles/SpriteController.h"

#include "core/bundles/DuplicateAssetMapping.h"
#include "core/json/JsonHelper.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/services/RemoteContent.h"

#include <memory>

namespace game {

// Turns ids into addresses, swaps aliased ones through a table and loads the sprite asynchronously
// for a callback. Initialize fills the table and must run before the first request for aliases to
// apply; missing or unreadable data leaves it empty, so addresses pass through unchanged. Both
// getters meet in Load and differ there only in whether a miss is logged.
void SpriteController::Initialize() {
    duplicateAssetKey.clear();
    const auto text = engine::Resources::LoadText("DuplicateAssetKey");
    if (!text) {
        engine::Log::Error("DuplicateAssetKey is missing: pictures load without aliases");
        return;
    }
    std::string error;
    auto rows = JsonHelper::ArrayFromJson<DuplicateAssetMapping>(*text, &error);
    if (!rows) {
        engine::Log::Error("DuplicateAssetKey does not read: " + error);
        return;
    }
    for (const auto& row : *rows)
        duplicateAssetKey.emplace(row.duplicateAssetKey, row.sourceKey);
}

std::string SpriteController::TryGetDuplicateAssetKey(const std::string& address) const {
    // One lookup, not a chain: with A to B and B to C in the table, A gives B.
    auto it = duplicateAssetKey.find(address);
    return it == duplicateAssetKey.end() ? address : it->second;
}

void SpriteController::GetIconSprite(const std::string& id, OnLoaded onLoadComplete,
                                     const engine::Object* owner) const {
    Load(TryGetDuplicateAssetKey("Icons/" + id + ".png"), id, true, std::move(onLoadComplete), owner);
}

void SpriteController::GetGameplaySprite(const std::string& id, OnLoaded onLoadComplete,
                                         const engine::Object* owner) const {
    Load(TryGetDuplicateAssetKey("Gameplay/" + id + ".png"), id, false, std::move(onLoadComplete), owner);
}

void SpriteController::Load(const std::string& address, const std::string& id, bool logMiss,
                            OnLoaded onLoadComplete, const engine::Object* owner) const {
    // The weak pointer is empty both without an owner and after the owner is freed, so hasOwner
    // tells the two apart. An owner not held by a shared_ptr would look freed and get no callback.
    std::weak_ptr<const engine::Object> alive;
    if (owner) alive = owner->weak_from_this();
    const bool hasOwner = owner != nullptr;
    auto request = engine::RemoteContent::Current().LoadSprite(address);
    request->OnCompleted([=](const engine::ContentRequest<engine::SpritePtr>& done) {
        if (hasOwner) {
            auto live = alive.lock();
            if (!live || live->IsDestroyed() || live->IsMarkedForDestroy()) return;
        }
        // A failed load still reaches the callback, with a null sprite that it must handle.
        engine::SpritePtr sprite = done.succeeded() ? done.result() : nullptr;
        if (!sprite && logMiss) engine::Log::Error(id);
        if (onLoadComplete) onLoadComplete(std::move(sprite));
    });
}

} // namespace game
