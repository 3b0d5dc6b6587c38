// The reply readers a client component supplies: one for login replies, one for mailbox lists.
#pragma once

#include "gameservices/core/LoginResponse.h"
#include "gameservices/mail/MailBoxItem.h"
#include "gameservices/requests/IResponseFormatter.h"

#include <memory>
#include <vector>

namespace Vorn {

class IVornResponseResolver {
public:
    virtual ~IVornResponseResolver() = default;
    virtual std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() = 0;
    virtual std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() = 0;
};

} // namespace Vorn
