// The Facebook sign-in stand-in.
#include "engine/services/FacebookSignIn.h"

#include "engine/base/Crypto.h"
#include "engine/scene/Engine.h"
#include "engine/services/SecureStore.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

// Answers sign-in, token and graph calls from scripted settings and a session kept in SecureStore.
// Init, LogInWithReadPermissions and Api each post a callback that looks the service up again
// through the engine, so an answer arriving after the service is gone is dropped without calling
// `done`. Init has to have answered before a login can succeed or a stored session is reported. A
// successful login writes the session, CurrentAccessToken reads it back, and LogOut deletes it.
// Api depends on that same session for the profile picture.
FacebookSignIn& FacebookSignIn::Current() {
    return Engine::Current().Service<FacebookSignIn>();
}

void FacebookSignIn::Init(std::function<void()> done, std::function<void(bool)>) {
    Engine* engine = &Engine::Current();
    StandInBehaviour later; // initialisation itself is never held
    later.Answer([engine, done = std::move(done)](StandInBehaviour::Outcome, const std::string&) {
        FacebookSignIn* facebook = engine->FindService<FacebookSignIn>();
        if (facebook == nullptr) return;
        // initFailure is read when the answer arrives, not when Init is called, so an "initfail"
        // applied in between still counts.
        facebook->initialized_ = facebook->initFailure.empty();
        if (done) done();
    });
}

std::optional<FacebookSignIn::AccessToken> FacebookSignIn::CurrentAccessToken() const {
    // A session left by an earlier run stays hidden until Init has answered; after that the user
    // counts as logged in without a new login.
    if (!initialized_) return std::nullopt;
    const auto session = SecureStore::Get(SESSION_KEY);
    if (!session) return std::nullopt;
    // Parsing with exceptions off turns malformed text into a discarded value, which is no object
    // and so ends as "no token" below.
    const nlohmann::json json = nlohmann::json::parse(*session, nullptr, false);
    if (!json.is_object() || !json.contains("token") || !json.contains("user")) return std::nullopt;
    return AccessToken{json.value("token", ""), json.value("user", "")};
}

bool FacebookSignIn::IsLoggedIn() const {
    return CurrentAccessToken().has_value();
}

void FacebookSignIn::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const LoginResult&)> done) {
    lastPermissions = permissions;
    Engine* engine = &Engine::Current();
    answer.Answer(
        [engine, done = std::move(done)](StandInBehaviour::Outcome outcome, const std::string& text) {
            FacebookSignIn* facebook = engine->FindService<FacebookSignIn>();
            if (facebook == nullptr) return;
            LoginResult result;
            // Success needs both the scripted outcome and a finished initialisation; without the
            // latter it falls through to the error branch. A scripted cancel is reported as
            // cancelled in either case.
            if (outcome == StandInBehaviour::Outcome::Succeed && facebook->initialized_) {
                std::string seed = "facebook\n";
                seed.append(facebook->userId);
                // The token depends on the user id alone, so the same user gets the same token at
                // each login: "EAA" and the first 48 hex digits of the hash.
                const nlohmann::json session = {{"token", "EAA" + Crypto::Sha256Hex(seed).substr(0, 48)},
                                                {"user", facebook->userId}};
                SecureStore::Set(SESSION_KEY, session.dump());
            } else if (outcome == StandInBehaviour::Outcome::Cancel) {
                result.cancelled = true;
            } else {
                result.error = facebook->initialized_ ? text : "the Facebook service is not initialised";
            }
            if (done) done(result);
        });
}

void FacebookSignIn::LogOut() {
    SecureStore::Delete(SESSION_KEY);
}

// Reads only the first 24 bytes: the 8-byte signature, the first chunk's length and type (4 bytes
// each), then width at offset 16 and height at 20. A missing or shorter file gives none.
std::optional<std::pair<int, int>> FacebookSignIn::PngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != signature[i]) return std::nullopt;
    // PNG stores integers with the high byte first: 00 00 01 00 gives 256. A first byte of 0x80 or
    // more gives a negative number, which the range test below turns away.
    auto big = [&](int at) {
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]);
    };
    const int width = big(16);
    const int height = big(20);
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{width, height};
}

void FacebookSignIn::Api(const std::string& path, std::function<void(const GraphResult&)> done) {
    Engine* engine = &Engine::Current();
    // Counted at the call, so requests that end in an error count too. The prefix match lets a
    // path such as "me/picture?type=large" through.
    if (path.starts_with("me/picture")) ++pictureRequests;
    StandInBehaviour later;
    later.Answer([engine, path, done = std::move(done)](StandInBehaviour::Outcome, const std::string&) {
        FacebookSignIn* facebook = engine->FindService<FacebookSignIn>();
        if (facebook == nullptr || !done) return;
        GraphResult result;
        // The session is checked when the answer arrives, so a LogOut made after the call already
        // leads to this error.
        if (!facebook->IsLoggedIn()) {
            result.error = "no user is signed in";
        } else if (!path.starts_with("me/picture")) {
            result.error = "unsupported graph path " + path;
        } else if (facebook->pictureFile.empty()) {
            result.error = "the user has no profile picture";
        } else if (auto size = PngSize(facebook->pictureFile)) {
            result.textureFile = facebook->pictureFile;
            result.width = size->first;
            result.height = size->second;
        } else {
            result.error = "the profile picture is not a PNG";
        }
        done(result);
    });
}

std::optional<std::string> FacebookSignIn::Check(const std::string& setting, const std::string& value) {
    if (setting == "picture" || setting == "user" || setting == "initfail") {
        if (value.empty()) return "\"" + setting + "\" needs a value";
        return std::nullopt;
    }
    // A throwaway behaviour tries the setting, so the shared rules judge it while the real
    // `answer` stays untouched.
    StandInBehaviour check;
    if (auto error = check.Apply(setting, value))
        return *error + " or picture PATH|none, user ID, initfail TEXT";
    return std::nullopt;
}

std::optional<std::string> FacebookSignIn::Apply(const std::string& setting, const std::string& value) {
    // Nothing changes unless the setting passes; this is also why the result of answer.Apply below
    // needs no look.
    if (auto error = Check(setting, value)) return error;
    if (setting == "picture") {
        // "none" becomes the empty path, which Api takes as a user without a picture.
        pictureFile = value == "none" ? std::string() : value;
    } else if (setting == "user") {
        userId = value;
    } else if (setting == "initfail") {
        initFailure = value;
    } else {
        answer.Apply(setting, value);
    }
    return std::nullopt;
}

} // namespace engine
