// The Google sign-in stand-in.
#include "engine/services/GoogleSignIn.h"

#include "engine/base/Crypto.h"
#include "engine/scene/Engine.h"

namespace engine {

// Plays a sign-in service whose outcome is scripted. SignIn and SignInSilently differ only in the
// counter they raise; both go through Start, which either returns an error at once and never calls
// `done`, or posts the answer for later. That callback finds the service again through the engine
// and drops the answer when it is gone. Only a success sets signedIn_, and only SignOut clears it.
GoogleSignIn& GoogleSignIn::Current() {
    return Engine::Current().Service<GoogleSignIn>();
}

std::optional<std::string> GoogleSignIn::SignIn(Done done) {
    ++interactiveSignIns;
    return Start(std::move(done));
}

std::optional<std::string> GoogleSignIn::SignInSilently(Done done) {
    ++silentSignIns;
    return Start(std::move(done));
}

std::optional<std::string> GoogleSignIn::Start(Done done) {
    if (!refuse.empty()) return refuse;
    if (configuration.webClientId.empty()) return "DEVELOPER_ERROR: no web client id is configured";
    std::string token;
    if (configuration.requestIdToken) {
        // The token is made at the call, so a later change of account or client id does not touch
        // a sign-in under way. The same pair gives the same token. Without requestIdToken a
        // success carries an empty one.
        std::string seed = account;
        seed.append("\n").append(configuration.webClientId);
        token = "gid." + Crypto::Sha256Hex(seed).substr(0, 40);
    }
    Engine* engine = &Engine::Current();
    answer.Answer(
        [engine, token, done = std::move(done)](StandInBehaviour::Outcome outcome, const std::string& text) {
            GoogleSignIn* google = engine->FindService<GoogleSignIn>();
            if (google == nullptr) return;
            Result result;
            if (outcome == StandInBehaviour::Outcome::Succeed) {
                google->signedIn_ = true;
                result.status = Status::Completed;
                result.idToken = token;
            } else if (outcome == StandInBehaviour::Outcome::Cancel) {
                result.status = Status::Cancelled;
            } else {
                result.status = Status::Faulted;
                result.fault = text;
            }
            if (done) done(result);
        });
    return std::nullopt;
}

void GoogleSignIn::SignOut() {
    signedIn_ = false;
}

std::optional<std::string> GoogleSignIn::Check(const std::string& setting, const std::string& value) {
    if (setting == "refuse" || setting == "account") {
        if (value.empty()) return "\"" + setting + "\" needs a text";
        return std::nullopt;
    }
    StandInBehaviour check;
    // Tried on a throwaway object, so a bad setting changes nothing.
    if (auto error = check.Apply(setting, value)) return *error + " or refuse TEXT, account NAME";
    return std::nullopt;
}

std::optional<std::string> GoogleSignIn::Apply(const std::string& setting, const std::string& value) {
    if (auto error = Check(setting, value)) return error;
    if (setting == "refuse") {
        refuse = value;
    } else if (setting == "account") {
        account = value;
    } else {
        // Reached only after Check has passed, so a mistyped setting leaves the refusal in force.
        refuse.clear();
        answer.Apply(setting, value);
    }
    return std::nullopt;
}

} // namespace engine
