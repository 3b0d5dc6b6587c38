// The client component: settings, session, login, configuration, logging and the request tasks.
#pragma once

#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "gameservices/core/AppInfo.h"
#include "gameservices/core/ClientSharedState.h"
#include "gameservices/core/ConfigResponse.h"
#include "gameservices/core/Environment.h"
#include "gameservices/core/EventQueues.h"
#include "gameservices/core/EventType.h"
#include "gameservices/core/LoginInfo.h"
#include "gameservices/core/LoginResponse.h"
#include "gameservices/core/RequestContentType.h"
#include "gameservices/core/VornEvent.h"
#include "gameservices/requests/IVornRequestResolver.h"
#include "gameservices/requests/IVornResponseResolver.h"
#include "gameservices/requests/RequestInfo.h"
#include "gameservices/requests/ResponseResolver.h"
#include "gameservices/requests/VornSerializer.h"
#include "gameservices/utils/DateTime.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
struct HttpResponse;
}

namespace Vorn {

// Every call reports through these: success with the reply read as T (none when it could not be read),
// or error with a status and a text.
template <class T> using SuccessCallback = std::function<void(const std::optional<T>&)>;
using ErrorCallback = std::function<void(std::int64_t status, const std::string& error)>;

class VornCoreBase : public engine::Component {
public:
    // The values a scene stores with the client's object.
    struct Settings {
        std::string appId;
        int loginRetry = 20;
        bool logRuntime = false;
        int requestTimeOut = 10;
        Environment environment = Environment::Production;
    };

    static constexpr double LOGIN_RETRY_DELAY = 10;
    static constexpr double CONFIG_OFFLINE_POLL = 2;
    static constexpr double RELOGIN_POLL = 0.1;

    VornCoreBase();
    explicit VornCoreBase(const Settings& settings);
    ~VornCoreBase() override;

    // The component that ran its creation step last, or none.
    static VornCoreBase* GetInstance();

    // Raised after each applied login reply.
    static inline VornEvent<> OnLoginSuccess;
    // Raised when a request answers the maintenance status, before its error callback.
    static inline VornEvent<std::string> OnMaintain;
    // Raised before every request error callback: (url, status, error).
    static inline VornEvent<std::string, std::int64_t, std::string> OnApiError;

    // Settings. logRuntime and requestTimeOut are atomics: the background senders read them.
    std::string appId;
    int loginRetry = 20; // attempts granted by each Init; 0 or less is unlimited
    std::atomic<bool> logRuntime{false};
    std::atomic<int> requestTimeOut{10}; // seconds; a value of 0 or less means the default 10
    // The time-out every request goes out with, whatever its record held: a time-out of 0 would wait
    // for ever, so a value of 0 or less falls back to the default.
    int EffectiveRequestTimeOut() const {
        const int timeout = requestTimeOut.load();
        return timeout > 0 ? timeout : Settings{}.requestTimeOut;
    }
    Environment environment = Environment::Production;

    // Session.
    std::optional<LoginInfo> loginInfo;
    int retryCount = 0;
    std::atomic<double> DiffSecondWithServer{0}; // server clock minus device clock, seconds
    bool isTest = false;
    std::atomic<bool> IsAllowTracking{false};
    bool IsNewUser = false;
    std::string UserId;
    bool enableLogError = false;
    std::map<std::string, EventType> EventTypes;

    // Attribution id.
    std::function<std::string()> GetAdjustIdFunc;
    int retryAdjustNum = 5;
    int retryAdjustCount = 0;
    int adjustInvokeTime = 30; // seconds

    AppInfo appInfo;

    // ---- Clock, counters, pause and quit ----

    // Whole seconds counted once per second of real time since creation; a pause counts at most one.
    std::int32_t TimeCount() const { return timeCount_; }
    void SetTimeCount(std::int32_t value) { timeCount_ = value; }
    // Seconds since the last score post: the score throttle reads and resets it.
    float timeSendScore = 0;
    // Seconds towards the next play-time event.
    float timePlay = 0;
    // The length of a fixed-rate step, seconds of game time.
    static constexpr double FIXED_DELTA_TIME = 0.02;

    // The device's UTC now plus the offset measured at the last login.
    DateTime GetServerUtcTime() const;
    // The total play time in whole seconds, pauses excluded.
    std::int32_t GetTotalTimePlay() const;

    // Runs the fixed-rate steps that the frame's game time holds.
    void Update() override;
    // One fixed-rate step: the score throttle and the play-time events.
    virtual void FixedUpdate(double step);
    // The application goes to the background (true) or comes back (false).
    void OnApplicationPause(bool pauseStatus);
    // The quit step: timers saved, the session reported, the scene property cleared.
    virtual void OnApplicationQuit();
    // Every scene load: the "scene" property and a "scene_active" counter.
    void OnSceneLoaded(const std::string& sceneName);
    void OnPause();
    void OnResume();
    void SendOffScene();
    void SendActiveScene();
    // The host's calls around a full-screen ad: the total play time and the session time count the ad's
    // time in the background.
    void OnManualPause();
    void OnManualResume();
    // Stop and restart the total-play and session timers around something that takes the player away
    // without pausing the application (a sample's ad show).
    static void PausePlayTimers();
    static void ResumePlayTimers();

    // ---- Event queues ----

    // Queue the event; with a token, send what is ready.
    void AddLogRequestToQueue(EventItem eventItem);
    void AddLogRequestNowToQueue(EventItem eventItem);
    EventQueues& Queues() { return *queues_; }
    // Waits at most `bound` until no background batch post is in flight; true when none is.
    bool WaitForEventPosts(std::chrono::milliseconds bound) const { return queues_->WaitUntilIdle(bound); }

    // The ranking events' score throttle: a score post may leave once timeSendScore has reached
    // DelayTimeSendScore seconds, and each post starts the count again.
    bool IsAllowSendScore() const;
    void ResetTimeSendScore() { timeSendScore = 0; }

    // The token, content type and relogin flag, shared with the background senders.
    const std::shared_ptr<ClientSharedState>& SharedState() const { return shared_; }
    std::string vornToken() const { return shared_->Token(); }
    bool IsLoggedIn() const { return shared_->HasToken(); }

    // Lifecycle: the creation step and the start step.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual LoginInfo GetLoginInfo(const std::string& appId) = 0;
    virtual IVornRequestResolver& GetRequestResolver() = 0;
    virtual IVornResponseResolver& GetResponseResolver() = 0;

    // The kept login record, made once when there is none.
    LoginInfo GetLoginInfo();
    const ResponseResolver& GetResolver() const;

    void SetEnvironment(Environment environment);
    void SetRequestContentType(RequestContentType type) { shared_->SetContentType(type); }
    RequestContentType GetRequestContentType() const { return shared_->ContentType(); }
    const std::string& GetAppId() const { return appId; }
    static std::string GetSDKVersion();

    // Configuration: fetches the client's configuration and always answers onSuccess exactly once per
    // request, with the server's reply or, after any failure, the default reply. Offline, it polls the
    // network every 2 s of real time and sends once it is back.
    virtual void GetConfig(std::function<void(const ConfigResponse&)> onSuccess,
                           const std::string& deviceId = "");

    // Login.
    virtual void Init();
    virtual void Init(const std::string& deviceId);
    void Init(LoginInfo loginInfo);
    // One attempt within the budget of the current Init.
    void Login();
    void ProcessLoginInfo(const std::optional<LoginResponse>& reply);

    // Attribution id, sent as a user property once it is known and the client is logged in.
    void SetFunctionGetAdjustId(std::function<std::string()> function);
    std::string GetAdjustId() const;

    // Tester report.
    void SetAdjustInfo(AdjustInfo info) { appInfo.SetAdjustInfo(std::move(info)); }
    void SetIronSourceInfo(IronSourceInfo info) { appInfo.SetIronSourceInfo(std::move(info)); }
    void SetMAXInfo(MAXInfo info) { appInfo.SetMAXInfo(std::move(info)); }
    void SetAdmobInfo(AdmobInfo info) { appInfo.SetAdmobInfo(std::move(info)); }
    void SetFacebookInfo(FacebookInfo info) { appInfo.SetFacebookInfo(std::move(info)); }
    void SendAppInfo();

    // Logging, only while logRuntime is on.
    virtual void Log(const std::string& message);
    virtual void LogError(const std::string& text);
    virtual void LogWarning(const std::string& text);
    virtual void LogException(const std::exception& exception);
    // "{url}: {status} send {n} bytes \n{body}" with credentials in the URL and the body masked.
    virtual void LogRequestInfo(const RequestInfo& requestInfo, long responseCode);

    // Raises OnApiError, then calls the error callback when there is one.
    void InvokeErrorCallback(const RequestInfo& requestInfo, std::int64_t statusCode,
                             const std::string& error, const ErrorCallback& errorCallback);

    // The request task: start it with StartCoroutine. Steps before sending (no network: 504, no token
    // while forceAuthen: 403) run inside the starting call; the reply arrives on a later frame. Exactly
    // one of the callbacks runs, unless the component is destroyed first.
    template <class T>
    engine::Routine SendRequest(RequestInfo requestInfo, SuccessCallback<T> successCallback,
                                ErrorCallback errorCallback, bool forceAuthen) {
        return RunRequest(std::move(requestInfo), std::nullopt, Reader<T>(std::move(successCallback)),
                          std::move(errorCallback), forceAuthen);
    }

    // The form-upload twin: 403 "Not Logged", no connection-error status of its own, no maintenance case.
    template <class T>
    engine::Routine SendMultiPartFormData(engine::HttpForm formData, RequestInfo requestInfo,
                                          bool forceAuthen, SuccessCallback<T> successCallback,
                                          ErrorCallback errorCallback) {
        return RunRequest(std::move(requestInfo), std::move(formData), Reader<T>(std::move(successCallback)),
                          std::move(errorCallback), forceAuthen);
    }

protected:
    // Hands the attribution id to the user-property call.
    virtual void SendAttributionId(const std::string& id);
    // Sends the tester report.
    virtual void SendTesterReport(const AppInfo& info);
    // Releases the queued events after a login: the send-now queue first, then full batches.
    virtual void SendEventQueueNow();
    virtual void SendEventQueue();

private:
    using RawSuccess = std::function<void(const engine::HttpBytes&)>;

    template <class T> RawSuccess Reader(SuccessCallback<T> successCallback) {
        if (!successCallback) return {};
        return [this, successCallback = std::move(successCallback)](const engine::HttpBytes& bytes) {
            successCallback(VornSerializer::Deserialize<T>(bytes, GetResolver()));
        };
    }

    engine::Routine RunRequest(RequestInfo requestInfo, std::optional<engine::HttpForm> form,
                               RawSuccess onSuccess, ErrorCallback onError, bool forceAuthen);
    void HandleReply(const RequestInfo& requestInfo, const engine::HttpResponse& response,
                     const RawSuccess& onSuccess, const ErrorCallback& onError, bool multipart);
    // Delivery from places with no caller left to catch for: an exception is logged, never thrown on.
    void DeliverGuarded(const RequestInfo& requestInfo, std::int64_t status, const std::string& error,
                        const ErrorCallback& onError);

    RequestInfo LoginRequest() const;
    void OnLoginError(std::int64_t status, const std::string& error);
    engine::Routine ReloginPoll();
    engine::Routine ConfigWhenOnline(RequestInfo request,
                                     std::function<void(const ConfigResponse&)> onSuccess);
    void SendConfigRequest(RequestInfo request, std::function<void(const ConfigResponse&)> onSuccess);
    void ApplyConfig(const std::optional<std::string>& text,
                     const std::function<void(const ConfigResponse&)>& onSuccess);
    void AttributionIdAttempt();

    std::shared_ptr<ClientSharedState> shared_;
    mutable std::optional<ResponseResolver> responseResolver_;

    engine::Routine SecondCounter();
    void SubscribeApplicationNotices();
    void UnsubscribeApplicationNotices();

    std::int32_t timeCount_ = 0;
    double fixedTime_ = 0; // game time not yet taken by fixed steps
    std::shared_ptr<EventQueues> queues_;
    std::uint64_t pauseSubscription_ = 0;
    std::uint64_t quitSubscription_ = 0;
    std::uint64_t sceneSubscription_ = 0;
    bool noticesSubscribed_ = false;
};

} // namespace Vorn
