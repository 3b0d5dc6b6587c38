// Item icons and gameplay pictures by id, loaded through the bundle system, with an alias table for
// pictures that several ids share.
#pragma once

#include "core/container/GameManager.h"
#include "engine/scene/Object.h"
#include "engine/world2d/Sprite.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace game {

class SpriteController : public GameManager {
public:
    using OnLoaded = std::function<void(engine::SpritePtr)>;

    // Reads the aliases of "DuplicateAssetKey"; for an address listed twice the first entry counts.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(SpriteController); }

    // "Icons/<id>.png" (after aliasing), delivered on a later frame; none (the id logged as an error)
    // when there is no such picture. With an `owner`, nothing is delivered once it has been destroyed.
    void GetIconSprite(const std::string& id, OnLoaded onLoadComplete,
                       const engine::Object* owner = nullptr) const;
    // "Gameplay/<id>.png", the same without the error log.
    void GetGameplaySprite(const std::string& id, OnLoaded onLoadComplete,
                           const engine::Object* owner = nullptr) const;
    // The alias target of `address`, else `address`.
    std::string TryGetDuplicateAssetKey(const std::string& address) const;

    std::unordered_map<std::string, std::string> duplicateAssetKey;

private:
    void Load(const std::string& address, const std::string& id, bool logMiss, OnLoaded onLoadComplete,
              const engine::Object* owner) const;
};

} // namespace game
