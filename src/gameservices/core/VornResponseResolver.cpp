// The reply readers of MessagePack mode.
#include "gameservices/core/VornResponseResolver.h"

#include "gameservices/core/MessagePackFormatter.h"

#include <memory>

namespace Vorn::Core {

VornResponseResolver::VornResponseResolver()
    : login_(std::make_shared<MessagePackFormatter<LoginResponse>>())
    , mail_(std::make_shared<Formatters::MailBoxItemFormatter>()) {}

} // namespace Vorn::Core
