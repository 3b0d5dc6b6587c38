// The reader of the mailbox list: a bare JSON array of messages.
#pragma once

#include "gameservices/mail/MailBoxItem.h"
#include "gameservices/requests/IResponseFormatter.h"

#include <vector>

namespace Vorn::Formatters {

class MailBoxItemFormatter : public IResponseFormatter<std::vector<MailBoxItem>> {
public:
    // Empty bytes give an empty list; text that is not a JSON array of messages throws.
    std::optional<std::vector<MailBoxItem>> Deserialize(Bytes bytes) override;
};

} // namespace Vorn::Formatters
