// Stand-in for the Facebook sign-in service: initialisation, a login with read permissions answered on a
// later frame as scripted (succeed, fail TEXT, cancel, hold, delay S), the access token of the signed-in
// user ("user ID" sets whose), and graph requests, of which the profile picture is answered from a PNG file
// ("picture PATH") or not at all ("picture none", the default). The service's own session survives restarts
// in the secure credential store, as the real service keeps its own. "initfail TEXT" makes initialisation
// fail. Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/services/StandInBehaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FacebookSignIn : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    // The service's session in the secure credential store.
    static constexpr const char* SESSION_KEY = "facebook_session";

    struct AccessToken {
        std::string tokenString;
        std::string userId;
    };
    struct LoginResult {
        bool cancelled = false;
        std::string error; // empty: no error
    };
    struct GraphResult {
        std::string error;       // empty: no error
        std::string textureFile; // the picture's PNG
        int width = 0;
        int height = 0;
    };

    static FacebookSignIn& Current();

    bool IsInitialized() const { return initialized_; }
    // `done` runs on a later frame; IsInitialized says whether it worked.
    void Init(std::function<void()> done, std::function<void(bool shown)> onHideGame = {});
    void ActivateApp() { ++activations; }
    bool IsLoggedIn() const;
    std::optional<AccessToken> CurrentAccessToken() const;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> done);
    void LogOut();
    // A GET of a graph path; only the profile picture is served.
    void Api(const std::string& path, std::function<void(const GraphResult&)> done);

    std::optional<std::string> Apply(const std::string& setting, const std::string& value);
    static std::optional<std::string> Check(const std::string& setting, const std::string& value);

    StandInBehaviour answer;
    std::string initFailure;
    std::string pictureFile; // empty: no picture
    std::string userId = "10000000000001";
    std::vector<std::string> lastPermissions;
    int activations = 0;
    int pictureRequests = 0;

    // The width and height of a PNG file's picture; none when it is not a PNG.
    static std::optional<std::pair<int, int>> PngSize(const std::string& file);

private:
    bool initialized_ = false;
};

} // namespace engine
