// Stand-in for the Google sign-in service: interactive and silent sign-ins answer on a later frame as
// scripted (succeed, fail TEXT, cancel, hold, delay S; "refuse TEXT" makes them fail to start until another
// of those settings comes). A success
// carries an ID token, made from the account ("account NAME") and the web client id it was asked for: the
// service gives one only when it was configured to request an ID token for a web client. Per-engine
// service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/services/StandInBehaviour.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class GoogleSignIn : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    // What a sign-in asks the service for.
    struct Configuration {
        std::string webClientId;
        bool requestIdToken = false;
        bool useGameSignIn = false;
        bool requestAuthCode = false;
        bool forceTokenRefresh = false;
        bool requestEmail = false;
        bool requestProfile = false;
        bool hidePopups = false;
    };

    enum class Status { Completed, Cancelled, Faulted };
    struct Result {
        Status status = Status::Faulted;
        std::string idToken; // on success
        std::string fault;   // on a fault: the service's message
    };
    using Done = std::function<void(const Result&)>;

    static GoogleSignIn& Current();

    Configuration configuration;
    // An error when the sign-in could not start; otherwise `done` runs on a later frame (never when held).
    std::optional<std::string> SignIn(Done done);
    std::optional<std::string> SignInSilently(Done done);
    void SignOut();
    bool signedIn() const { return signedIn_; }

    std::optional<std::string> Apply(const std::string& setting, const std::string& value);
    static std::optional<std::string> Check(const std::string& setting, const std::string& value);

    StandInBehaviour answer;
    std::string refuse; // non-empty: sign-ins fail to start with this text
    std::string account = "player";
    int interactiveSignIns = 0;
    int silentSignIns = 0;

private:
    std::optional<std::string> Start(Done done);
    bool signedIn_ = false;
};

} // namespace engine
