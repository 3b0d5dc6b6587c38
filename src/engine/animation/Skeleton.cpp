// Skins of a skeleton instance.
#include "engine/animation/Skeleton.h"

#include "engine/base/Log.h"

namespace engine {

// Checks the name against the asset before storing it, so a missing asset or an unknown skin
// leaves the current skin showing.
bool Skeleton::SetSkin(std::string_view skin) {
    if (!data_ || !data_->HasSkin(skin)) {
        Log::Error("Skin not found: '" + std::string(skin) + "' in skeleton '" + (data_ ? data_->name : "") +
                   "'");
        return false;
    }
    skin_ = std::string(skin);
    return true;
}

} // namespace engine
