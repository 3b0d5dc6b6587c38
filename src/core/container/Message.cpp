// A bus message: the failure of reading one as another type, kept out of the handlers' inlined reads.
#include "core/container/Message.h"

#include <stdexcept>
#include <string>

namespace game {

void Message::ThrowNotOfType(ZelMessageType asked) const {
    throw std::invalid_argument(std::string("a message ") + ZelMessageTypeName(type) + " read as " +
                                ZelMessageTypeName(asked));
}

} // namespace game
