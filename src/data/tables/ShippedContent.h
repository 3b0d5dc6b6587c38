// The content a run cannot start without: the design sheets, translations and shipped settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ShippedContent {
public:
    // The shipped files the game reads at start and cannot play without, named as the game asks for
    // them ("Config/ConfigLevels" is content/Config/ConfigLevels.json).
    static std::vector<std::string> RequiredFiles();

    // Finds the content folder (`chosen`, a program's --content-dir, else the usual search), checks that
    // every required file is there and reads, and makes that folder the run's content. Nothing when the
    // run may start; otherwise one message that names what is missing and every place that was looked
    // in, and the content folder is left as it was.
    static std::optional<std::string>
    Prepare(const std::optional<std::filesystem::path>& chosen = std::nullopt);
};

} // namespace game
