// The server's clock: one request for the back end's UTC time.
#include "gameservices/core/VornTime.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/TimeUtil.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCoreBase.h"

namespace Vorn {

// Fetches a tick count from the services host through the client component's coroutine and hands
// it on as a DateTime. The reply handler parses, range-checks and converts the text, while the
// error handler passes on just the error text. Both hold their own copies of the callbacks.
std::string VornTime::TimeUrl() {
    return DomainHelper::FormatUrl(DomainHelper::domainVorn(), TIME_PATH);
}

void VornTime::GetUTCTime(std::function<void(DateTime)> onSuccess,
                          std::function<void(const std::string&)> onFail) {
    VornCoreBase* core = VornCoreBase::GetInstance();
    if (!core) return;
    core->StartCoroutine(core->SendRequest<std::string>(
        RequestInfo(TimeUrl(), "GET"),
        [onSuccess, onFail](const std::optional<std::string>& text) {
            const auto ticks = engine::DotNetFormat::ParseLong(text.value_or(std::string()));
            if (!ticks) return;
            try {
                // A number outside the tick range is thrown to the catch below, so it ends in
                // onFail. A std::exception thrown by onSuccess itself takes the same route.
                if (*ticks < 0 || *ticks > engine::TimeUtil::kMaxTicks)
                    throw std::out_of_range(
                        "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
                if (onSuccess) onSuccess(FromDotNetTicks(*ticks));
            } catch (const std::exception& e) {
                if (onFail) onFail(e.what());
            }
        },
        [onFail](std::int64_t, const std::string& error) {
            if (onFail) onFail(error);
        },
        true));
}

} // namespace Vorn
