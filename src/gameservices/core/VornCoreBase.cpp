// The client component: creation, configuration, login, relogin, logging and the request task.
#include "gameservices/core/VornCoreBase.h"

#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/Network.h"
#include "engine/net/UrlEncoding.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/WallClock.h"
#include "gameservices/analytics/VornAnalytics.h"
#include "gameservices/app/VornTester.h"
#include "gameservices/core/AppInfoUtils.h"
#include "gameservices/core/ClientTunables.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/SdkVersion.h"
#include "gameservices/duration/DurationWatcher.h"
#include "gameservices/duration/SingleDurationWatcher.h"
#include "gameservices/duration/VornLevelDuration.h"
#include "gameservices/duration/VornLevelMiniGameDuration.h"
#include "gameservices/duration/VornSessionTime.h"
#include "gameservices/duration/VornTaskQuestDuration.h"
#include "gameservices/duration/VornTotalTimePlay.h"
#include "gameservices/requests/ErrorMessage.h"
#include "gameservices/requests/StatusCode.h"
#include "gameservices/user/VornUser.h"

#include <algorithm>
#include <climits>

namespace Vorn {

namespace {

std::atomic<VornCoreBase*> awakeInstance{nullptr};

constexpr const char* LOGIN_METHOD = "Login";
constexpr const char* ATTRIBUTION_METHOD = "SendAdjustId";
constexpr double SECONDS_PER_DAY = 86400;

} // namespace

VornCoreBase::VornCoreBase()
    : engine::Component()
    , shared_(std::make_shared<ClientSharedState>(engine::WallClock::NowUtc() - SECONDS_PER_DAY))
    , queues_(std::make_shared<EventQueues>(*this)) {
    RegisterMethod(LOGIN_METHOD, [this] { Login(); });
    RegisterMethod(ATTRIBUTION_METHOD, [this] { AttributionIdAttempt(); });
}

VornCoreBase::VornCoreBase(const Settings& settings)
    : VornCoreBase() {
    appId = settings.appId;
    loginRetry = settings.loginRetry;
    logRuntime = settings.logRuntime;
    requestTimeOut = settings.requestTimeOut;
    environment = settings.environment;
}

VornCoreBase::~VornCoreBase() {
    VornCoreBase* self = this;
    awakeInstance.compare_exchange_strong(self, nullptr);
}

VornCoreBase* VornCoreBase::GetInstance() {
    VornCoreBase* instance = awakeInstance.load();
    return instance != nullptr && !instance->IsDestroyed() ? instance : nullptr;
}

void VornCoreBase::Awake() {
    StartCoroutine(SecondCounter());
    EventTypes = VornAnalytics::InitEventType();
    SubscribeApplicationNotices();
    awakeInstance = this;
    responseResolver_.emplace(GetResponseResolver());
    DomainHelper::SetDomain(environment);
}

void VornCoreBase::Start() {
    // The timers are loaded here, paused in OnApplicationPause and ended in OnApplicationQuit in three
    // different orders, each the client's own: keep each list as it is, do not make them one. Each timer
    // reads only its own preference; what the order decides is which timers are still loaded when one
    // before them throws.
    VornTotalTimePlay::GetInstance().OnLoadGame();
    VornTaskQuestDuration::GetInstance().OnLoadGame();
    VornLevelDuration::GetInstance().OnLoadGame();
    VornLevelMiniGameDuration::GetInstance().OnLoadGame();
    VornSessionTime::GetInstance().OnLoadGame();
    DurationWatcher::GetInstance().OnLoadGame();
    SingleDurationWatcher::GetInstance().OnLoadGame();
}

void VornCoreBase::OnDestroy() {
    UnsubscribeApplicationNotices();
    VornCoreBase* self = this;
    awakeInstance.compare_exchange_strong(self, nullptr);
}

LoginInfo VornCoreBase::GetLoginInfo() {
    if (!loginInfo) loginInfo = GetLoginInfo(appId);
    return *loginInfo;
}

const ResponseResolver& VornCoreBase::GetResolver() const {
    if (!responseResolver_) responseResolver_.emplace(const_cast<VornCoreBase*>(this)->GetResponseResolver());
    return *responseResolver_;
}

void VornCoreBase::SetEnvironment(Environment value) {
    environment = value;
    DomainHelper::SetDomain(value);
}

std::string VornCoreBase::GetSDKVersion() {
    return Core::SDK_VERSION;
}

// ---- Logging ----

void VornCoreBase::Log(const std::string& message) {
    if (logRuntime) engine::Log::Info(message);
}

void VornCoreBase::LogError(const std::string& text) {
    if (logRuntime) engine::Log::Error(text);
}

void VornCoreBase::LogWarning(const std::string& text) {
    if (logRuntime) engine::Log::Warning(text);
}

void VornCoreBase::LogException(const std::exception& exception) {
    if (logRuntime) engine::Log::Exception("Vorn", exception);
}

void VornCoreBase::LogRequestInfo(const RequestInfo& requestInfo, long responseCode) {
    if (!logRuntime) return;
    Log(requestInfo.LogLine(responseCode));
}

// ---- The request task ----

void VornCoreBase::InvokeErrorCallback(const RequestInfo& requestInfo, std::int64_t statusCode,
                                       const std::string& error, const ErrorCallback& errorCallback) {
    if (OnApiError.HasSubscribers()) OnApiError.Invoke(requestInfo.GetApiUrl(), statusCode, error);
    if (errorCallback) errorCallback(statusCode, error);
}

void VornCoreBase::DeliverGuarded(const RequestInfo& requestInfo, std::int64_t status,
                                  const std::string& error, const ErrorCallback& onError) {
    try {
        InvokeErrorCallback(requestInfo, status, error, onError);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        LogError("an error callback threw a non-standard exception");
    }
}

engine::Routine VornCoreBase::RunRequest(RequestInfo requestInfo, std::optional<engine::HttpForm> form,
                                         RawSuccess onSuccess, ErrorCallback onError, bool forceAuthen) {
    const bool multipart = form.has_value();
    // The network check comes first: offline and logged out is 504.
    // A role this build has no host for is as unreachable as no network: nothing goes out.
    if (!engine::Network::IsReachable() || !DomainHelper::HasHost(requestInfo.GetApiUrl())) {
        DeliverGuarded(requestInfo, 504, "Network is not available", onError);
        co_return;
    }
    if (forceAuthen && !IsLoggedIn()) {
        DeliverGuarded(requestInfo, 403, multipart ? "Not Logged" : "Vorn is not Init", onError);
        co_return;
    }
    requestInfo.SetTimeout(EffectiveRequestTimeOut());
    const std::string token = vornToken();
    engine::HttpRequest request =
        multipart ? requestInfo.ToMultiPartRequest(std::move(*form), token) : requestInfo.ToWebRequest(token);

    auto reply = std::make_shared<std::optional<engine::HttpResponse>>();
    // Held by this routine: when the component goes away while waiting, the routine ends and the handle
    // drops the transfer.
    engine::HttpRequestHandle transfer = engine::HttpClient::Current().Send(
        std::move(request), [reply](const engine::HttpResponse& r) { *reply = r; });
    // A named awaiter: GCC 12 destroys a temporary with a non-trivial destructor in a co_await
    // expression twice.
    engine::WaitUntil replied{[reply] { return reply->has_value(); }};
    co_await replied;
    HandleReply(requestInfo, **reply, onSuccess, onError, multipart);
}

void VornCoreBase::HandleReply(const RequestInfo& requestInfo, const engine::HttpResponse& response,
                               const RawSuccess& onSuccess, const ErrorCallback& onError, bool multipart) {
    try {
        LogRequestInfo(requestInfo, response.status);
        if (response.ok()) {
            if (onSuccess) onSuccess(response.body);
            return;
        }
        if (response.result == engine::HttpResult::ConnectionError && !multipart) {
            InvokeErrorCallback(requestInfo, 502, "Connection Error", onError);
            return;
        }
        std::optional<ErrorMessage> errorBody;
        try {
            errorBody = VornSerializer::Deserialize<ErrorMessage>(response.body, GetResolver());
        } catch (...) {
        }
        const std::int64_t status = response.status;
        if (status == 401) {
            // The callback runs while the old token is still set; the token is known bad, so it is cleared
            // and a login posted even when the callback throws.
            std::exception_ptr thrown;
            try {
                InvokeErrorCallback(requestInfo, 401, "Unauthorized", onError);
            } catch (...) {
                thrown = std::current_exception();
            }
            shared_->ClearToken();
            Login();
            if (thrown) std::rethrow_exception(thrown);
            return;
        }
        if (status == StatusCode::Maintain && !multipart) {
            shared_->ClearToken();
            const std::string message = errorBody ? errorBody->Message : std::string();
            OnMaintain.Invoke(message);
            InvokeErrorCallback(requestInfo, StatusCode::Maintain, message, onError);
            return;
        }
        const std::string text = errorBody ? errorBody->Message : response.error;
        try {
            InvokeErrorCallback(requestInfo, status, text, onError);
            LogError(text);
        } catch (const std::exception& e) {
            InvokeErrorCallback(requestInfo, status, multipart ? response.error : std::string(e.what()),
                                onError);
            LogError(response.error);
        }
    } catch (const std::exception& e) {
        DeliverGuarded(requestInfo, 500, e.what(), onError);
        LogException(e);
    } catch (...) {
        DeliverGuarded(requestInfo, 500, "unknown exception", onError);
    }
}

// ---- Configuration ----

void VornCoreBase::GetConfig(std::function<void(const ConfigResponse&)> onSuccess,
                             const std::string& deviceId) {
    loginInfo = GetLoginInfo(appId);
    if (!deviceId.empty()) loginInfo->deviceId = deviceId;
    // The values are encoded: an id with '&' or '#' must not add or cut query parameters.
    const std::string url = DomainHelper::GetConfigUrl() +
                            "?appId=" + engine::UrlEncoding::EscapeData(loginInfo->appId) +
                            "&deviceId=" + engine::UrlEncoding::EscapeData(loginInfo->deviceId) +
                            "&platform=" + std::to_string(loginInfo->os);
    RequestInfo request(url, "GET");
    if (engine::Network::IsReachable()) {
        SendConfigRequest(std::move(request), std::move(onSuccess));
    } else {
        StartCoroutine(ConfigWhenOnline(std::move(request), std::move(onSuccess)));
    }
}

engine::Routine VornCoreBase::ConfigWhenOnline(RequestInfo request,
                                               std::function<void(const ConfigResponse&)> onSuccess) {
    do {
        co_await engine::WaitSecondsRealtime{CONFIG_OFFLINE_POLL};
    } while (!engine::Network::IsReachable());
    SendConfigRequest(std::move(request), std::move(onSuccess));
}

void VornCoreBase::SendConfigRequest(RequestInfo request,
                                     std::function<void(const ConfigResponse&)> onSuccess) {
    StartCoroutine(SendRequest<std::string>(
        std::move(request),
        [this, onSuccess](const std::optional<std::string>& text) { ApplyConfig(text, onSuccess); },
        [this, onSuccess](std::int64_t, const std::string&) {
            if (!onSuccess) return;
            try {
                onSuccess(ConfigResponse{});
            } catch (const std::exception& e) {
                LogException(e);
            }
        },
        false));
}

void VornCoreBase::ApplyConfig(const std::optional<std::string>& text,
                               const std::function<void(const ConfigResponse&)>& onSuccess) {
    ConfigResponse reply;
    bool applied = false;
    try {
        reply = ConfigResponse::FromJson(text.value_or(std::string()));
        enableLogError = reply.enableLogError;
        if (!reply.eventTypes.empty()) EventTypes = reply.eventTypes;
        if (!reply.domains.empty()) DomainHelper::SetDomain(reply.domains);
        applied = true;
    } catch (const std::exception& e) {
        // What was written before the failure stays; the caller gets the default reply.
        engine::Log::Error(std::string("Vorn configuration reply not applied: ") + e.what());
    }
    if (!onSuccess) return;
    // Exactly one answer per reply: a callback that throws is logged, not called again.
    try {
        onSuccess(applied ? reply : ConfigResponse{});
    } catch (const std::exception& e) {
        LogException(e);
    }
}

// ---- Login ----

void VornCoreBase::Init() {
    Init(GetLoginInfo());
}

void VornCoreBase::Init(const std::string& deviceId) {
    loginInfo = GetLoginInfo(appId);
    loginInfo->deviceId = deviceId;
    Init();
}

void VornCoreBase::Init(LoginInfo info) {
    engine::Log::Info("Vorn Environment: " + EnvironmentName(environment));
    loginInfo = std::move(info);
    DomainHelper::SetDomain(environment);
    shared_->ClearToken();
    retryCount = loginRetry > 0 ? loginRetry : INT_MAX;
    Login();
    StartCoroutine(ReloginPoll());
}

RequestInfo VornCoreBase::LoginRequest() const {
    RequestInfo request(DomainHelper::GetLoginUrl(GetRequestContentType()), "POST");
    const_cast<VornCoreBase*>(this)->GetRequestResolver().Resolve(request, *loginInfo);
    return request;
}

void VornCoreBase::Login() {
    if (!loginInfo) return;
    loginInfo->appId = Utilities::Utils::Trim(loginInfo->appId);
    if (!loginInfo->IsValid()) return;
    if (retryCount <= 0) return;
    --retryCount;
    StartCoroutine(SendRequest<LoginResponse>(
        LoginRequest(), [this](const std::optional<LoginResponse>& reply) { ProcessLoginInfo(reply); },
        [this](std::int64_t status, const std::string& error) { OnLoginError(status, error); }, false));
}

void VornCoreBase::OnLoginError(std::int64_t status, const std::string& error) {
    LogError("Fail to login: " + std::to_string(status) + " " + error);
    if (status == 504 || status == 502) Invoke(LOGIN_METHOD, LOGIN_RETRY_DELAY);
}

void VornCoreBase::ProcessLoginInfo(const std::optional<LoginResponse>& reply) {
    // A reply that could not be read is no login reply: thrown out of the success path, it reaches the
    // login's error callback as 500, which ends this login cycle (retrying cannot make it readable).
    if (!reply) throw std::runtime_error("the login reply could not be read");
    std::string token = reply->accessToken;
    std::erase(token, ' ');
    // A token of nothing but spaces is a login without a token: it is tried again.
    if (token.empty()) {
        Invoke(LOGIN_METHOD, LOGIN_RETRY_DELAY);
        return;
    }
    try {
        shared_->SetToken(token);
        // A reply without a server time (0 or less) leaves the offset alone rather than setting it to
        // two thousand years.
        if (reply->utcTime > 0)
            DiffSecondWithServer =
                engine::TimeUtil::TicksToUnixSeconds(reply->utcTime) - engine::WallClock::NowUtc();
        shared_->SetShouldRelogin(false);
        isTest = reply->isTest;
        IsAllowTracking = reply->allowTracking;
        UserId = reply->userId;
        IsNewUser = reply->isNew;
        if (reply->logBatchSize > 0) Utilities::Constants::LogBatchSize = reply->logBatchSize;
        if (reply->delayTimeSendScore > 0)
            Utilities::Constants::DelayTimeSendScore = reply->delayTimeSendScore;
        if (reply->delaySendTimePlay > 0) Utilities::Constants::DelaySendTimePlay = reply->delaySendTimePlay;
        OnLoginSuccess.Invoke();
        if (isTest) SendTesterReport(appInfo);
        SendEventQueueNow();
        SendEventQueue();
        Log("Vorn login success");
    } catch (const std::exception& e) {
        Invoke(LOGIN_METHOD, LOGIN_RETRY_DELAY);
        LogException(e);
    }
}

engine::Routine VornCoreBase::ReloginPoll() {
    while (loginInfo && loginInfo->IsValid()) {
        if (shared_->ShouldRelogin()) {
            engine::Routine login = SendRequest<LoginResponse>(
                LoginRequest(),
                [this](const std::optional<LoginResponse>& reply) { ProcessLoginInfo(reply); }, {}, false);
            co_await std::move(login);
        }
        co_await engine::WaitSecondsRealtime{RELOGIN_POLL};
    }
}

// ---- Attribution id and tester report ----

void VornCoreBase::SetFunctionGetAdjustId(std::function<std::string()> function) {
    GetAdjustIdFunc = std::move(function);
    Invoke(ATTRIBUTION_METHOD, adjustInvokeTime);
}

std::string VornCoreBase::GetAdjustId() const {
    if (!GetAdjustIdFunc) return {};
    try {
        return GetAdjustIdFunc();
    } catch (...) {
        return {};
    }
}

void VornCoreBase::AttributionIdAttempt() {
    if (!GetAdjustIdFunc) return;
    const std::string id = GetAdjustId();
    if (id.empty() || !IsLoggedIn()) {
        ++retryAdjustCount;
        if (retryAdjustCount <= retryAdjustNum) Invoke(ATTRIBUTION_METHOD, adjustInvokeTime);
        return;
    }
    SendAttributionId(id);
}

void VornCoreBase::SendAttributionId(const std::string& id) {
    VornUser::SetUserProperties(std::vector<Property>{{PropertyPreset::vornid, id}});
}

void VornCoreBase::SendAppInfo() {
    if (isTest) SendTesterReport(appInfo);
}

bool VornCoreBase::IsAllowSendScore() const {
    return timeSendScore >= static_cast<float>(Utilities::Constants::DelayTimeSendScore.load());
}

void VornCoreBase::SendTesterReport(const AppInfo& info) {
    VornTester::SendAppInfo(info);
}

// ---- Clock, counters, pause and quit ----

engine::Routine VornCoreBase::SecondCounter() {
    for (;;) {
        co_await engine::WaitSecondsRealtime{1};
        // Time in the background is not play: however long the pause, it counts one step at most.
        if (engine::Engine::Current().isPaused())
            co_await engine::WaitWhile{[] { return engine::Engine::Current().isPaused(); }};
        ++timeCount_;
    }
}

DateTime VornCoreBase::GetServerUtcTime() const {
    return UtcNow() +
           std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(DiffSecondWithServer.load()));
}

std::int32_t VornCoreBase::GetTotalTimePlay() const {
    return VornTotalTimePlay::GetTotalTimePlay();
}

void VornCoreBase::Update() {
    // The fixed-rate steps follow game time, and none run while the application is in the background.
    if (engine::Engine::Current().isPaused()) return;
    fixedTime_ += engine::Time::deltaTime();
    while (fixedTime_ >= FIXED_DELTA_TIME) {
        fixedTime_ -= FIXED_DELTA_TIME;
        FixedUpdate(FIXED_DELTA_TIME);
    }
}

void VornCoreBase::FixedUpdate(double step) {
    timeSendScore += static_cast<float>(step);
    if (Utilities::Constants::DelaySendTimePlay.load() <= 0) return;
    timePlay += static_cast<float>(step);
    if (timePlay >= static_cast<float>(Utilities::Constants::DelaySendTimePlay.load())) {
        VornAnalytics::TimePlayRealTimeLog(timePlay);
        timePlay = 0;
    }
}

void VornCoreBase::SubscribeApplicationNotices() {
    if (noticesSubscribed_) return;
    engine::Engine& engine = engine::Engine::Current();
    pauseSubscription_ =
        engine.pauseNotice().Subscribe([this](bool paused) { OnApplicationPause(paused); }, Lifetime());
    quitSubscription_ = engine.quitNotice().Subscribe([this] { OnApplicationQuit(); }, Lifetime());
    sceneSubscription_ =
        engine.sceneLoaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); }, Lifetime());
    noticesSubscribed_ = true;
}

void VornCoreBase::UnsubscribeApplicationNotices() {
    if (!noticesSubscribed_ || !engine::Engine::HasCurrent()) return;
    engine::Engine& engine = engine::Engine::Current();
    engine.pauseNotice().Unsubscribe(pauseSubscription_);
    engine.quitNotice().Unsubscribe(quitSubscription_);
    engine.sceneLoaded().Unsubscribe(sceneSubscription_);
    noticesSubscribed_ = false;
}

void VornCoreBase::OnApplicationPause(bool pauseStatus) {
    try {
        // The client's pause order, unlike Start's and the quit list's (the total play time comes last here):
        // deliberate, keep it. One try covers the list, so a timer that throws leaves the ones after it
        // unsaved (on a resume, not restarted) and skips the rest of the handler below.
        VornLevelDuration::GetInstance().HandlePause(pauseStatus);
        VornLevelMiniGameDuration::GetInstance().HandlePause(pauseStatus);
        VornTaskQuestDuration::GetInstance().HandlePause(pauseStatus);
        VornSessionTime::GetInstance().HandlePause(pauseStatus);
        DurationWatcher::GetInstance().HandlePause(pauseStatus);
        SingleDurationWatcher::GetInstance().HandlePause(pauseStatus);
        VornTotalTimePlay::GetInstance().HandlePause(pauseStatus);
        // The timers' seconds reach the disk at the pause itself: the system may end a paused game.
        if (pauseStatus) engine::PlayerPrefs::Save();
        if (!IsLoggedIn()) return;
        if (pauseStatus) {
            OnPause();
            SendOffScene();
            if (engine::Network::IsReachable() && !queues_->mainThreadSends)
                queues_->SendAllEventQueueNowAndBatch();
        } else {
            OnResume();
            SendActiveScene();
        }
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
    }
}

void VornCoreBase::OnApplicationQuit() {
    try {
        // The client's quit order, unlike Start's and the pause list's (the total play time comes before the
        // single stopwatch here): deliberate, keep it. A timer that throws leaves the ones after it unsaved
        // and skips the save and the session report below.
        VornLevelDuration::GetInstance().HandleQuit();
        VornLevelMiniGameDuration::GetInstance().HandleQuit();
        VornTaskQuestDuration::GetInstance().HandleQuit();
        VornSessionTime::GetInstance().HandleQuit();
        DurationWatcher::GetInstance().HandleQuit();
        VornTotalTimePlay::GetInstance().HandleQuit();
        SingleDurationWatcher::GetInstance().HandleQuit();
        engine::PlayerPrefs::Save();
        VornAnalytics::SessionTimeLog(IsNewUser);
        SendOffScene();
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
    }
}

void VornCoreBase::OnSceneLoaded(const std::string& sceneName) {
    try {
        VornUser::SetUserProperties(std::vector<Property>{{PropertyPreset::scene, sceneName}});
    } catch (...) {
    }
    try {
        Log("scene loaded " + sceneName);
        VornAnalytics::CounterLog({CounterItem(sceneName, 1)}, "scene_active", "", "", "", "");
    } catch (...) {
    }
}

void VornCoreBase::OnPause() {
    VornAnalytics::SessionTimeLog(IsNewUser);
}

void VornCoreBase::OnResume() {
    VornSessionTime::Restart();
}

void VornCoreBase::SendOffScene() {
    VornUser::SetUserProperties(std::vector<Property>{{PropertyPreset::scene, ""}});
}

void VornCoreBase::SendActiveScene() {
    try {
        const engine::Scene* scene = engine::Engine::Current().activeScene();
        VornUser::SetUserProperties(
            std::vector<Property>{{PropertyPreset::scene, scene ? scene->name() : ""}});
    } catch (...) {
    }
}

void VornCoreBase::OnManualPause() {
    VornTotalTimePlay::GetInstance().OnManualPause();
    VornSessionTime::GetInstance().OnManualPause();
}

void VornCoreBase::OnManualResume() {
    VornTotalTimePlay::GetInstance().OnManualResume();
    VornSessionTime::GetInstance().OnManualResume();
}

void VornCoreBase::PausePlayTimers() {
    VornTotalTimePlay::GetInstance().HandlePause(true);
    VornSessionTime::GetInstance().HandlePause(true);
}

void VornCoreBase::ResumePlayTimers() {
    VornTotalTimePlay::GetInstance().HandlePause(false);
    VornSessionTime::GetInstance().HandlePause(false);
}

// ---- Event queues ----

void VornCoreBase::AddLogRequestToQueue(EventItem eventItem) {
    queues_->AddLogRequestToQueue(std::move(eventItem));
}

void VornCoreBase::AddLogRequestNowToQueue(EventItem eventItem) {
    queues_->AddLogRequestNowToQueue(std::move(eventItem));
}

void VornCoreBase::SendEventQueueNow() {
    queues_->SendEventQueueNow();
}

void VornCoreBase::SendEventQueue() {
    queues_->SendEventQueue();
}

} // namespace Vorn
