// The reply readers of JSON mode: every reply is JSON.
#pragma once

#include "gameservices/mail/MailBoxItemFormatter.h"
#include "gameservices/requests/IVornResponseResolver.h"
#include "gameservices/requests/JsonFormatter.h"

namespace Vorn {

// Creates its two readers once, together with the resolver, and returns the same shared instances
// on each call. ResponseResolver asks here for login replies and mailbox lists; a caller that
// keeps the pointer may outlive this resolver.
class JsonResonseResolver : public IVornResponseResolver {
public:
    std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() override { return login_; }
    std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() override {
        return mail_;
    }

private:
    std::shared_ptr<IResponseFormatter<LoginResponse>> login_ =
        std::make_shared<JsonFormatter<LoginResponse>>();
    std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> mail_ =
        std::make_shared<Formatters::MailBoxItemFormatter>();
};

} // namespace Vorn
