// The user-profile calls: properties and custom data (parked until the client can send them), reads,
// invite code, count and link, the install referrer and the deep link.
#include "gameservices/user/VornUser.h"

#include "engine/base/DotNetFormat.h"
#include "engine/net/Network.h"
#include "engine/net/UrlEncoding.h"
#include "engine/scene/Routine.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/requests/FeatureRequest.h"
#include "gameservices/user/UserProperties.h"
#include "gameservices/utils/UriExtension.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Vorn {

namespace {

// Kept with the map because the request may be built many frames after the call; it selects the
// address and whether BuildPropertyBody looks for "|".
enum class WriteKind { Properties, CustomData };

// Holds its own copy of the caller's map, so the caller's may be gone by the time the client can
// send.
struct Parked {
    PropertyMap map;
    WriteKind kind = WriteKind::Properties;
};

// The one parked slot: a later write replaces an earlier one, whichever address it was for.
struct UserState {
    std::optional<Parked> parked;
    // Write looks at this handle so that only one RetryParked runs at a time; a write made while
    // it waits just changes the slot.
    engine::RoutineHandle retryTask;
    // Set by SendDeepLink after its report, and cleared only by ResetForNewRun.
    bool deepLinkSent = false;
};

// Built on first use and shared by all the static calls; it outlives any single client component.
UserState& State() {
    static UserState state;
    return state;
}

// Both conditions can change at any time, so Write tests them per call and RetryParked tests them
// again while it waits.
bool CanSend(const VornCoreBase& core) {
    return core.IsLoggedIn() && engine::Network::IsReachable();
}

std::string ServicesUrl(const std::string& path) {
    return DomainHelper::FormatUrl(DomainHelper::domainVorn(), path);
}
// The invite calls go to this domain; properties, custom data and the install referrer go to the
// one of ServicesUrl.
std::string GameUrl(const std::string& path) {
    return DomainHelper::FormatUrl(DomainHelper::domainGame(), path);
}

// Each value percent-encoded on its own; the commas between them stay separators.
std::string JoinEscaped(const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += engine::UrlEncoding::EscapeData(values[i]);
    }
    return out;
}

RequestInfo WriteRequest(const Parked& parked) {
    // One flag drives both the path and the character check, so custom data is never tested for
    // "|".
    const bool properties = parked.kind == WriteKind::Properties;
    RequestInfo request(
        ServicesUrl(properties ? VornUser::SET_PROPERTIES_PATH : VornUser::SET_CUSTOM_DATA_PATH), "POST");
    // The body is built only now, so for a parked map the errors about skipped entries are logged
    // at sending time, not when the setter was called.
    const std::string body = VornUser::BuildPropertyBody(parked.map, properties);
    request.SetBodyRaw(RequestInfo::Utf8(body));
    request.SetContentType(RequestInfo::JSON_CONTENT_TYPE);
    return request;
}

void SendNow(VornCoreBase& core, const Parked& parked) {
    core.StartCoroutine(core.SendRequest<std::string>(WriteRequest(parked), {}, {}, true));
}

// Polls once per frame; sends what is parked once the client is logged in and online. A map parked
// while a send was under way goes next, rather than waiting for a later write to start a new task.
engine::Routine RetryParked(VornCoreBase* core) {
    UserState& state = State();
    while (state.parked) {
        co_await engine::WaitUntil{[core] { return CanSend(*core); }};
        // ResetForNewRun may have emptied the slot during the wait; reading it without this test
        // would dereference an empty optional.
        if (!state.parked) break;
        // The map is taken out and the slot emptied before the send is awaited. A write parked
        // during the send then lands in a free slot and the loop finds it; emptying the slot
        // afterwards would erase that newer map.
        Parked parked = std::move(*state.parked);
        state.parked.reset();
        co_await core->SendRequest<std::string>(WriteRequest(parked), {}, {}, true);
    }
    state.retryTask = {};
}

void Write(Parked parked) {
    VornCoreBase* core = VornCoreBase::GetInstance();
    // Without a client the write is dropped, not parked: there is no component to run the retry
    // task on.
    if (!core) return;
    if (CanSend(*core)) {
        SendNow(*core, parked);
        return;
    }
    UserState& state = State();
    state.parked = std::move(parked);
    // A task that is already waiting reads the slot only after its wait, so it picks up the map
    // just stored and needs no restart.
    if (!state.retryTask.IsRunning()) state.retryTask = core->StartCoroutine(RetryParked(core));
}

void GetText(const std::string& url, std::function<void(const std::string&)> onSuccess,
             VornUser::ErrorCallback onError) {
    SuccessCallback<std::string> success;
    // The wrapper is made only for a real callback, so an empty onSuccess is never invoked; a
    // reply without text reaches the callback as "".
    if (onSuccess)
        success = [onSuccess = std::move(onSuccess)](const std::optional<std::string>& text) {
            onSuccess(text.value_or(std::string()));
        };
    FeatureRequest::Send<std::string>(RequestInfo(url, "GET"), std::move(success), std::move(onError));
}

} // namespace

// Merges repeats while keeping first positions: name=A, lang=en, name=B becomes name=B, lang=en.
// The result goes through the map overload, so the sending and parking rules are the same for
// both.
void VornUser::SetUserProperties(const std::vector<Property>& properties) {
    PropertyMap map;
    for (const Property& property : properties) {
        const std::string key = ToString(property.name);
        const auto it =
            std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
        if (it != map.end())
            it->second = property.value;
        else
            map.emplace_back(key, property.value);
    }
    SetUserProperties(map);
}

void VornUser::SetUserProperties(const PropertyMap& properties) {
    Write(Parked{properties, WriteKind::Properties});
}

void VornUser::SetCustomData(const PropertyMap& data) {
    Write(Parked{data, WriteKind::CustomData});
}

// Bad entries are left out one by one and the rest still go; if none remain the body is {}.
// Property writes pass checkCharacters as true, custom data as false.
std::string VornUser::BuildPropertyBody(const PropertyMap& properties, bool checkCharacters) {
    VornCoreBase* core = VornCoreBase::GetInstance();
    // The body can be built without a client; the entries are then skipped silently.
    auto logError = [core](const std::string& text) {
        if (core) core->LogError(text);
    };
    // The ordered variant keeps insertion order, where nlohmann's default object sorts its keys;
    // assigning to an existing key changes the value in place.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties) {
        if (key.empty()) {
            logError("Property name is null or empty!!");
            continue;
        }
        if (checkCharacters && (key == "name" || key == "avatar")) {
            // Only text can hold the character, so a number, flag or null under these keys passes
            // untested.
            if (const auto* text = std::get_if<std::string>(&value);
                text && text->find('|') != std::string::npos) {
                logError("Invalid character in " + *text);
                continue;
            }
        }
        // A name of its own: clang before 16 cannot capture a structured binding.
        std::visit([&body, &name = key](const auto& v) { body[name] = v; }, value);
    }
    // Ill-formed UTF-8 in a value is mended rather than thrown on.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void VornUser::GetProperties(const std::optional<std::vector<PropertyPreset>>& fields, TextCallback onSuccess,
                             ErrorCallback onError) {
    std::vector<std::string> names;
    if (fields)
        for (PropertyPreset field : *fields)
            names.push_back(ToString(field));
    // An absent list and an empty one give the same request, with nothing after "fields=".
    GetText(ServicesUrl(engine::DotNetFormat::Format(GET_PROPERTIES_PATH, JoinEscaped(names))),
            std::move(onSuccess), std::move(onError));
}

void VornUser::GetProperties(std::function<void(const UserProperties&)> onSuccess, ErrorCallback onError) {
    // onError is copied into the success wrapper and also passed on, because it serves two cases:
    // a failed request, and a reply that arrived but cannot be used. Moving it into either place
    // would leave the other without it.
    GetProperties(
        std::nullopt,
        [onSuccess = std::move(onSuccess), onError](const std::string& text) {
            if (text.empty()) {
                if (onError) onError(200, "Not Found Data");
                return;
            }
            UserProperties properties;
            try {
                properties = UserProperties::FromJson(text);
            } catch (const std::exception& e) {
                if (onError) onError(200, e.what());
                return;
            }
            // Called outside the try block, so an exception from the caller's own callback is not
            // reported as an unreadable reply.
            if (onSuccess) onSuccess(properties);
        },
        onError);
}

void VornUser::GetCustomData(const std::vector<std::string>& keys, TextCallback onSuccess,
                             ErrorCallback onError) {
    GetText(ServicesUrl(engine::DotNetFormat::Format(GET_CUSTOM_DATA_PATH, JoinEscaped(keys))),
            std::move(onSuccess), std::move(onError));
}

void VornUser::GetInviteCode(TextCallback onComplete) {
    GetText(GameUrl(INVITE_CODE_PATH),
            [onComplete = std::move(onComplete)](const std::string& text) {
                std::string upper = text;
                // The unsigned char parameter matters: std::toupper is undefined for negative
                // values, which bytes above 127 would be where char is signed.
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                if (onComplete) onComplete(upper);
            },
            {});
}

void VornUser::GetInviteCount(std::function<void(std::int32_t)> onComplete) {
    GetText(GameUrl(INVITE_COUNT_PATH),
            [onComplete = std::move(onComplete)](const std::string& text) {
                // The parse result is optional, so a reply that is no number ends here without a
                // call, while a count of 0 is still delivered.
                const auto count = engine::DotNetFormat::ParseInt(text);
                if (count && onComplete) onComplete(*count);
            },
            {});
}

void VornUser::GetInviteLink(TextCallback onComplete) {
    GetText(GameUrl(INVITE_LINK_PATH), std::move(onComplete), {});
}

std::string VornUser::GetInviteReferrerCode(const std::string& inviteCode) {
    return engine::UrlEncoding::FormEncode("inviteCode=" + inviteCode);
}

// Goes through GetInviteCode, so the code is already upper-cased when it is encoded: a reply of
// abc yields inviteCode%3DABC.
void VornUser::GetInviteReferrerCode(TextCallback onComplete) {
    GetInviteCode([onComplete = std::move(onComplete)](const std::string& code) {
        if (onComplete) onComplete(GetInviteReferrerCode(code));
    });
}

std::string VornUser::GetReferrer(const std::string& link) {
    return Extension::UriExtension::GetQueryParamValue(link, "referrer").value_or(std::string());
}

void VornUser::LogInstallReferrer(const std::string& referrer) {
    if (referrer.empty()) return;
    // As given: an install referrer is itself a query ("utm_source=...&utm_medium=...") whose parameters the
    // back end reads, so "&" and "=" stay; only what a URL cannot carry (spaces, "#", non-ASCII) is encoded.
    GetText(ServicesUrl(engine::DotNetFormat::Format(INSTALL_REFERRER_PATH,
                                                     engine::UrlEncoding::EscapeUnsafe(referrer))),
            {}, {});
}

void VornUser::SendDeepLink(const std::string& link) {
    UserState& state = State();
    VornCoreBase* core = VornCoreBase::GetInstance();
    // A call refused here leaves the mark unset, so a link that arrives before login can be passed
    // again afterwards.
    if (state.deepLinkSent || link.empty() || !core || !core->IsLoggedIn()) return;
    LogInstallReferrer(Extension::UriExtension::GetQuery(link));
    state.deepLinkSent = true;
}

void VornUser::ResetForNewRun() {
    UserState& state = State();
    state.parked.reset();
    state.retryTask = {};
    state.deepLinkSent = false;
}

// Turns false as soon as RetryParked takes the map, even while its request is still under way.
bool VornUser::HasParked() {
    return State().parked.has_value();
}

} // namespace Vorn
