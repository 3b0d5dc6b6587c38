// The build version that ships with the game.
#include "core/clock/BuildVersion.h"

#include "engine/io/Resources.h"
#include "engine/serial/JsonRecord.h"

namespace game {

std::optional<BuildVersion> BuildVersion::Shipped(std::string* error) {
    const auto text = engine::Resources::LoadText("build_version");
    if (!text) return std::nullopt;
    return engine::JsonRecord::FromJson<BuildVersion>(*text, error);
}

} // namespace game
