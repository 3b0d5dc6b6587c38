// The catalogue of daily-quest task kinds, read from the shipped file "DailyQuestKinds".
#pragma once

#include "progression/daily/DailyQuestSOBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using DailyQuestKinds = std::vector<std::shared_ptr<DailyQuestSOBase>>;

struct DailyQuestCatalogue {
    static constexpr const char* FILE_NAME = "DailyQuestKinds";

    // The kinds of a catalogue text, in its order. A kind of an unknown class or message type, or a second
    // kind of one id, is left out with a logged error; a text that is no list of kinds gives none.
    static std::optional<DailyQuestKinds> Parse(std::string_view json);
    // The shipped catalogue; an empty one, with a logged error, when the file is missing or broken.
    static DailyQuestKinds LoadShipped();
};

} // namespace game
