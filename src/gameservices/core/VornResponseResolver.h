// The reply readers of MessagePack mode: the login reply as MessagePack, the mailbox list as JSON.
#pragma once

#include "gameservices/mail/MailBoxItemFormatter.h"
#include "gameservices/requests/IVornResponseResolver.h"

namespace Vorn::Core {

class VornResponseResolver : public IVornResponseResolver {
public:
    // Defined with the MessagePack reader in the .cpp, which alone needs nlohmann-json's full header.
    VornResponseResolver();

    std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() override { return login_; }
    std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() override {
        return mail_;
    }

private:
    std::shared_ptr<IResponseFormatter<LoginResponse>> login_;
    std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> mail_;
};

} // namespace Vorn::Core
