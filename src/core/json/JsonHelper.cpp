// The indented form of the design sheets' JSON.
#include "core/json/JsonHelper.h"

#include <nlohmann/json.hpp>

namespace game {

std::string JsonHelper::Indented(const std::string& compact) {
    // Ordered: the members keep the order the writer gave them.
    return nlohmann::ordered_json::parse(compact).dump(4);
}

} // namespace game
