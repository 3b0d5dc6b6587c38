// Stand-in for the cloud suite's authentication: a sign-in with a provider's credential answers on a later
// frame as scripted (succeed, fail TEXT, cancel, hold, delay S). The signed-in user's id is a hash of the
// provider and the token, so the same account always has the same id and the documents it owns; the display
// name and e-mail address are settings ("name TEXT", "email TEXT"). Per-engine service: created on first use,
// destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/services/StandInBehaviour.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct CloudUser {
    std::string userId;
    std::string displayName;
    std::string email;
};

class CloudAuth : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    // The providers' ids, as the suite names them.
    static constexpr const char* FACEBOOK = "facebook.com";
    static constexpr const char* GOOGLE = "google.com";
    static constexpr const char* APPLE = "apple.com";

    enum class Status { Completed, Cancelled, Faulted };

    // A provider's credential: its id token or access token, with Apple's authorization code and raw nonce.
    struct Credential {
        std::string provider;
        std::string token;
        std::string authorizationCode;
        std::string rawNonce;
    };

    static CloudAuth& Current();

    // The credential of one provider; it cannot be built without a provider or a token.
    static std::optional<Credential> MakeCredential(const std::string& provider, const std::string& token,
                                                    const std::string& authorizationCode = {},
                                                    const std::string& rawNonce = {},
                                                    std::string* error = nullptr);

    using Done = std::function<void(Status, const CloudUser& user, const std::string& fault)>;
    // Starts the sign-in; `done` runs on a later frame (never for a held one). An error when it cannot start.
    std::optional<std::string> SignInWithCredentialAsync(const Credential& credential, Done done);
    // Ends the session; the suite keeps no user afterwards.
    void SignOut();
    const std::optional<CloudUser>& currentUser() const { return currentUser_; }

    // The user id an account gets: hexadecimal of a hash of the provider and the token.
    static std::string UserIdFor(const std::string& provider, const std::string& token);

    // "succeed", "fail TEXT", "cancel", "hold", "delay S" answer the sign-ins; "name TEXT" and "email TEXT"
    // set who the signed-in user is.
    std::optional<std::string> Apply(const std::string& setting, const std::string& value);
    static std::optional<std::string> Check(const std::string& setting, const std::string& value);

    StandInBehaviour signIn;
    std::string displayName = "Island Player";
    std::string email = "player@example.com";
    int signIns = 0; // sign-ins started

private:
    std::optional<CloudUser> currentUser_;
};

} // namespace engine
