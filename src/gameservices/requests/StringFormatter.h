// The text reader: reply bytes as UTF-8 text.
#pragma once

#include "gameservices/requests/IResponseFormatter.h"

#include <string>

namespace Vorn {

class StringFormatter : public IResponseFormatter<std::string> {
public:
    // Empty bytes give "", never none. Ill-formed UTF-8 is mended (U+FFFD per bad part) so that no
    // later JSON writer or log is handed invalid text.
    std::optional<std::string> Deserialize(Bytes bytes) override;
};

} // namespace Vorn
