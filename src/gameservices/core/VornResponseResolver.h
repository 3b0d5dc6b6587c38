// The reply readers of MessagePack mode: the login reply as MessagePack, the mailbox list as JSON.
#pragma once

#include "gameservices/core/MessagePackFormatter.h"
#include "gameservices/mail/MailBoxItemFormatter.h"
#include "gameservices/requests/IVornResponseResolver.h"

namespace Vorn::Core {

class VornResponseResolver : public IVornResponseResolver {
public:
    std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() override { return login_; }
    std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() override {
        return mail_;
    }

private:
    std::shared_ptr<IResponseFormatter<LoginResponse>> login_ =
        std::make_shared<MessagePackFormatter<LoginResponse>>();
    std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> mail_ =
        std::make_shared<Formatters::MailBoxItemFormatter>();
};

} // namespace Vorn::Core
