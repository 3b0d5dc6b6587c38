// Which reader a reply of a given type goes through: text, login reply and mailbox list by table, the
// rest as JSON records.
#pragma once

#include "gameservices/core/LoginResponse.h"
#include "gameservices/mail/MailBoxItem.h"
#include "gameservices/requests/IVornResponseResolver.h"
#include "gameservices/requests/JsonFormatter.h"
#include "gameservices/requests/StringFormatter.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Vorn {

class ResponseResolver {
public:
    // The wrapped resolver belongs to the client component, which outlives this lookup.
    explicit ResponseResolver(IVornResponseResolver& resolver)
        : resolver_(&resolver) {}

    template <class T> std::shared_ptr<IResponseFormatter<T>> GetFormatter() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::make_shared<StringFormatter>();
        } else if constexpr (std::is_same_v<T, LoginResponse>) {
            return resolver_->GetLoginResponseFormatter();
        } else if constexpr (std::is_same_v<T, std::vector<MailBoxItem>>) {
            return resolver_->GetMailBoxResponseFormatter();
        } else {
            return std::make_shared<JsonFormatter<T>>();
        }
    }

private:
    IVornResponseResolver* resolver_;
};

} // namespace Vorn
