// The reader of the mailbox list.
#include "gameservices/mail/MailBoxItemFormatter.h"

#include "gameservices/requests/JsonHelper.h"

#include <string_view>

namespace Vorn::Formatters {

// Views the reply bytes as text, without copying them, and parses that as the message array; the
// empty case returns early and never reaches the parser.
std::optional<std::vector<MailBoxItem>> MailBoxItemFormatter::Deserialize(Bytes bytes) {
    if (bytes.empty()) return std::vector<MailBoxItem>{};
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Extension::JsonHelper::ArrayFromJson<MailBoxItem>(text);
}

} // namespace Vorn::Formatters
