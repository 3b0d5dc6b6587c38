// One line of a dialog: who speaks, the translation key of the text, and the speaker's emotion.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct DialogData {
    int characterId = 0;
    std::string dialogTranslationKey;
    int emotion = 0;

    // The line shown for a dialog that does not exist.
    static DialogData Empty() { return {}; }

    bool operator==(const DialogData&) const = default;
    ENGINE_FIELDS(DialogData, characterId, dialogTranslationKey, emotion)
};

} // namespace game
