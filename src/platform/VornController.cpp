// The game-services bridge: the server clock.
#include "platform/VornController.h"

#include "BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/scene/WallClock.h"
#include "engine/scene/WeakRef.h"
#include "engine/serial/JsonRecord.h"
#include "platform/TimeData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
// Serves as the game's server clock and level tracker while the controller lives, and fetches the
// time over HTTP. GetServerTime sends the request, and HandleTimeReply turns the reply into whole
// Unix seconds or an error text for the caller's callbacks. The address is shared by the whole
// program, starts as the build's and can be replaced through SetServerTimeUrl; when it is empty
// the device's clock answers instead.
std::string& ServerTimeUrl() {
    static std::string url = buildsettings::SERVER_CLOCK_URL;
    return url;
}
} // namespace

void VornController::OnRegistration() {
    ServerClock::Slot().Register(this, this);
    LevelTracker::Slot().Register(this, this);
}

void VornController::OnDestroy() {
    // The engine is touched only when there is a subscription to end; clearing the flag keeps a
    // second call from ending it again.
    if (sceneSubscribed_) engine::Engine::Current().sceneLoaded().Unsubscribe(sceneSubscription_);
    sceneSubscribed_ = false;
    ServerClock::Slot().Withdraw(this);
    LevelTracker::Slot().Withdraw(this);
    SceneService<VornController>::OnDestroy();
}

std::string VornController::SERVER_TIME_URL() {
    return ServerTimeUrl();
}
void VornController::SetServerTimeUrl(std::string url) {
    ServerTimeUrl() = std::move(url);
}

void VornController::GetServerTime(std::function<void(int32_t)> successCallback,
                                   std::function<void(const std::string&)> errorCallback) {
    // If the controller is gone by the time the reply comes, neither callback runs.
    engine::WeakRef<VornController> self(this);
    const std::string url = SERVER_TIME_URL();
    if (url.empty()) {
        // The embedded clock: the device's UTC time, on a later frame like a real reply.
        engine::MainThreadDispatcher::Instance().Post([self, successCallback] {
            if (self.Get() == nullptr || !successCallback) return;
            successCallback(static_cast<int32_t>(std::floor(engine::WallClock::NowUtc())));
        });
        return;
    }
    engine::HttpRequest request = engine::HttpRequest::Get(url);
    request.headers.Set("Content-Type", "application/json");
    request.timeoutSeconds = SERVER_TIME_TIMEOUT_SECONDS;
    // Finished handles are dropped before each new request, or the list would grow with every
    // call.
    std::erase_if(pending_, [](const engine::HttpRequestHandle& h) { return !h.IsPending(); });
    pending_.push_back(engine::HttpClient::Current().Send(
        std::move(request),
        [self, successCallback, errorCallback](const engine::HttpResponse& response) {
            VornController* bridge = self.Get();
            if (bridge == nullptr) return;
            if (!response.ok()) {
                engine::Log::Info("Error : " + response.error);
                if (errorCallback) errorCallback(response.error);
                return;
            }
            bridge->HandleTimeReply(engine::ToText(response.body), successCallback, errorCallback);
        },
        this));
}

void VornController::HandleTimeReply(const std::string& body, const std::function<void(int32_t)>& success,
                                     const std::function<void(const std::string&)>& error) {
    // An empty reply is a server fault of its own; a reply without the success flag or the time,
    // or one that is not a record at all, says there is no data.
    if (body.empty()) {
        if (error) error("Server error!");
        return;
    }
    const std::optional<TimeData> reply = engine::JsonRecord::FromJson<TimeData>(body);
    if (!reply || !reply->success || !reply->data) {
        if (error) error("No data from server");
        return;
    }
    if (!success) return;
    // Without a zone designator the time is the device's local time.
    auto seconds = engine::TimeUtil::ParseIso8601(*reply->data, engine::TimeUtil::MissingZone::Local);
    // The upper bound is 2 to the power of 31, one past the int32_t maximum, and is itself
    // excluded, so 2147483647.9 still fits once rounded down. Converting a value outside the range
    // would be undefined.
    if (!seconds || *seconds < std::numeric_limits<int32_t>::min() || *seconds >= 2147483648.0) {
        if (!error) return;
        error(!reply->msg.empty() ? reply->msg
                                  : "String '" + *reply->data + "' was not recognized as a valid DateTime.");
        return;
    }
    // Rounds down before 1970 as well: -0.5 becomes -1, where the cast alone would give 0.
    success(static_cast<int32_t>(std::floor(*seconds)));
}

// Takes what follows the last opening bracket, less the closing one: "Chinese (Simplified)
// (zh-Hans)" gives "zh-Hans". A name without brackets comes back whole.
std::string VornController::LangFromLocaleName(const std::string& localeName) {
    std::string last =
        localeName.substr(localeName.rfind('(') == std::string::npos ? 0 : localeName.rfind('(') + 1);
    std::erase(last, ')');
    return last;
}

} // namespace game
