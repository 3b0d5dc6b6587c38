// The authentication stand-in.
#include "engine/services/CloudAuth.h"

#include "engine/base/Crypto.h"
#include "engine/scene/Engine.h"

namespace engine {

// Turns a provider's credential into a signed-in user, with the result arriving through the
// `signIn` script instead of from the call itself. SignInWithCredentialAsync builds the user when
// it is called, from UserIdFor and the name and e-mail set at that moment, and only a Succeed
// outcome stores it in `currentUser_`. Apply changes the name and e-mail or passes the setting on
// to `signIn`, once Check has accepted it.
CloudAuth& CloudAuth::Current() {
    return Engine::Current().Service<CloudAuth>();
}

std::optional<CloudAuth::Credential> CloudAuth::MakeCredential(const std::string& provider,
                                                               const std::string& token,
                                                               const std::string& authorizationCode,
                                                               const std::string& rawNonce,
                                                               std::string* error) {
    if (provider.empty() || token.empty()) {
        if (error) *error = provider.empty() ? "a credential needs a provider" : "a credential needs a token";
        return std::nullopt;
    }
    return Credential{provider, token, authorizationCode, rawNonce};
}

std::string CloudAuth::UserIdFor(const std::string& provider, const std::string& token) {
    // 28 characters, as long as the suite's own user ids.
    std::string seed = provider;
    // The newline keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise both
    // hash "abc" and share one user id.
    seed.append("\n").append(token);
    return Crypto::Sha256Hex(seed).substr(0, 28);
}

std::optional<std::string> CloudAuth::SignInWithCredentialAsync(const Credential& credential, Done done) {
    // Credential is a plain struct that can be filled without MakeCredential, so the rule is
    // tested again. A refusal counts no sign-in and never calls `done`.
    if (credential.provider.empty() || credential.token.empty()) return "the credential is not complete";
    ++signIns;
    const CloudUser user{UserIdFor(credential.provider, credential.token), displayName, email};
    Engine* engine = &Engine::Current();
    signIn.Answer(
        [engine, user, done = std::move(done)](StandInBehaviour::Outcome outcome, const std::string& text) {
            // The service is looked up again when the answer comes, as it may be gone by then; in
            // that case `done` is not called either.
            CloudAuth* auth = engine->FindService<CloudAuth>();
            if (auth == nullptr) return;
            switch (outcome) {
            case StandInBehaviour::Outcome::Succeed:
                auth->currentUser_ = user;
                if (done) done(Status::Completed, user, {});
                break;
            case StandInBehaviour::Outcome::Cancel:
                // A cancelled or failed sign-in leaves `currentUser_` alone, so an earlier user
                // stays signed in.
                if (done) done(Status::Cancelled, {}, {});
                break;
            default:
                if (done) done(Status::Faulted, {}, text);
                break;
            }
        });
    return std::nullopt;
}

void CloudAuth::SignOut() {
    currentUser_.reset();
}

std::optional<std::string> CloudAuth::Check(const std::string& setting, const std::string& value) {
    if (setting == "name" || setting == "email") {
        if (value.empty()) return "\"" + setting + "\" needs a text";
        return std::nullopt;
    }
    // Tried on a scratch object, so checking a setting never changes `signIn`.
    StandInBehaviour check;
    if (auto error = check.Apply(setting, value)) return *error + " or name TEXT, email TEXT";
    return std::nullopt;
}

std::optional<std::string> CloudAuth::Apply(const std::string& setting, const std::string& value) {
    if (auto error = Check(setting, value)) return error;
    if (setting == "name") {
        displayName = value;
    } else if (setting == "email") {
        email = value;
    } else {
        signIn.Apply(setting, value);
    }
    return std::nullopt;
}

} // namespace engine
