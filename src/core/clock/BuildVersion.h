// The build version record: shipped in "build_version", and remotely under the same key.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct BuildVersion {
    int32_t forceUpdate = 0; // 1: the update is forced
    std::string message;
    std::string version; // "major.minor.patch", optionally followed by "b" and a build number
    ENGINE_FIELDS(BuildVersion, forceUpdate, message, version)

    // The record that ships with the game; none when it is missing or does not read (`error` then says
    // why it does not read, and stays as it was when the file is missing).
    static std::optional<BuildVersion> Shipped(std::string* error = nullptr);
};

} // namespace game
