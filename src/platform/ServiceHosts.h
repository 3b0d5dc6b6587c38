// The hosts of the outside services, by role: the build settings, or a JSON file that names them (the
// programs' --hosts option). A role without a base URL sends nothing: the game-services client refuses
// its requests at once as unreachable, and the server clock answers from the device's clock.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace game {

class ServiceHosts {
public:
    // Every role a hosts file may name; the first eight are the game-services client's host table.
    static constexpr const char* ROLES[] = {"sso",         "vornProd",     "vornDev",         "game",
                                            "ads",         "vornAnalytic", "vornSessionTime", "config",
                                            "serverClock", "houseAds"};

    // Reads {"role": "base URL", ...} and puts every role in use; a role the file leaves out has no host.
    // Each URL must be https, or plain http to a loopback host; an unknown role, a URL of another kind or
    // text that is not such an object is refused with the reason, and then nothing changes.
    static std::optional<std::string> ApplyText(const std::string& text);
    static std::optional<std::string> ApplyFile(const std::string& path);
    // Back to the build settings' hosts (tests that pointed the services elsewhere).
    static void ResetToBuildSettings();

    // The base URL of a role now in use; "" when it has none.
    static std::string BaseUrl(const std::string& role);

private:
    static void Apply(const std::map<std::string, std::string>& hosts);
};

} // namespace game
