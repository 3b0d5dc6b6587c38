// The counter that the client's duration timers measure in: the client component's whole seconds.
#include "gameservices/duration/ClientTimeCount.h"

#include "gameservices/core/VornCoreBase.h"

namespace Vorn {

std::int32_t ClientTimeCount() {
    const VornCoreBase* core = VornCoreBase::GetInstance();
    return core ? core->TimeCount() : 0;
}

} // namespace Vorn
