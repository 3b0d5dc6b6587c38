// One board row.
#include "gameservices/events/LeaderboardItem.h"

#include "engine/base/DotNetFormat.h"
#include "gameservices/events/RowText.h"

#include <vector>

namespace Vorn::Models {

// Splits one row text at the bars, checks that the six required parts are there, and fills the
// fields by position.
LeaderboardItem LeaderboardItem::From(std::string_view row) {
    const std::vector<std::string> parts = Events::RowText::Split(row);
    Events::RowText::Require(parts, 6, "board row", row);
    LeaderboardItem item;
    item.countryCode = parts[0];
    item.country = parts[1];
    item.userId = parts[2];
    item.userName = parts[3];
    item.avatar = parts[4];
    item.score = engine::DotNetFormat::ParseLong(parts[5]).value_or(0);
    // The size test must come first, since a six-part row has no parts[6]; such a row gives false.
    item.isSelf = parts.size() > 6 && parts[6] == "0";
    return item;
}

} // namespace Vorn::Models
