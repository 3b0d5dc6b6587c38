// The stand-ins by name.
#include "engine/services/StandIns.h"

#include "engine/services/AdMediation.h"
#include "engine/services/CloudAuth.h"
#include "engine/services/CloudDocuments.h"
#include "engine/services/CloudRemoteConfig.h"
#include "engine/services/CloudSuite.h"
#include "engine/services/FacebookSignIn.h"
#include "engine/services/GoogleSignIn.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/PurchaseStore.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

// Hands a setting given as text to the service it names. ApplyFile breaks a JSON file into lines,
// ApplyLine cuts a line into word and value, and Apply picks the service and puts its name before
// an error. Check makes a similar choice but goes to the static checks or a throwaway behaviour
// instead of the current services. The names here, the branches of Apply and the text of its
// unknown-name error repeat the same ten names and must change together.
const std::vector<std::string>& StandIns::Services() {
    static const std::vector<std::string> names = {"dependencies", "fetch",        "pushToken", "mediation",
                                                   "auth",         "documents",    "google",    "facebook",
                                                   "store",        "notifications"};
    return names;
}

namespace {

std::optional<std::string> ApplyFetch(const std::string& setting, const std::string& value) {
    // The fetch keeps its own switches; the behaviour only checks and reads the setting.
    StandInBehaviour check;
    // Refuses a bad word or value before the configuration is touched.
    if (auto error = check.Apply(setting, value)) return error;
    CloudRemoteConfig& config = CloudRemoteConfig::Current();
    // A delay returns before the hold switch below, so changing it does not release a held fetch.
    if (setting == "delay") {
        config.SetFetchDelay(check.delaySeconds);
        return std::nullopt;
    }
    // Hold is a switch beside the outcome: "hold" leaves the outcome set earlier, and a later
    // "succeed", "cancel" or "fail" releases it.
    config.HoldFetches(setting == "hold");
    if (setting == "succeed") config.SetFetchOutcome(CloudRemoteConfig::FetchStatus::Success);
    if (setting == "cancel") config.SetFetchOutcome(CloudRemoteConfig::FetchStatus::Cancelled);
    if (setting == "fail") {
        config.SetFetchOutcome(CloudRemoteConfig::FetchStatus::Failure);
        config.SetFetchFault(value);
    }
    return std::nullopt;
}

} // namespace

// The chosen service decides which words it takes. For "dependencies" with "delay" and "x" the
// error reads: dependencies: "delay" needs a number of seconds, 0 or more.
std::optional<std::string> StandIns::Apply(const std::string& service, const std::string& setting,
                                           const std::string& value) {
    std::optional<std::string> error;
    if (service == "dependencies") {
        error = CloudSuite::Current().dependencies.Apply(setting, value);
    } else if (service == "pushToken") {
        error = CloudSuite::Current().pushToken.Apply(setting, value);
    } else if (service == "fetch") {
        error = ApplyFetch(setting, value);
    } else if (service == "mediation") {
        error = AdMediation::Current().Apply(setting, value);
    } else if (service == "auth") {
        error = CloudAuth::Current().Apply(setting, value);
    } else if (service == "documents") {
        error = CloudDocuments::Current().Apply(setting, value);
    } else if (service == "google") {
        error = GoogleSignIn::Current().Apply(setting, value);
    } else if (service == "facebook") {
        error = FacebookSignIn::Current().Apply(setting, value);
    } else if (service == "store") {
        error = PurchaseStore::Current().Apply(setting, value);
    } else if (service == "notifications") {
        error = LocalNotifications::Current().Apply(setting, value);
    } else {
        return "unknown stand-in \"" + service +
               "\" (dependencies, fetch, pushToken, mediation, auth, documents, google, facebook, store, "
               "notifications)";
    }
    if (error) return service + ": " + *error;
    return std::nullopt;
}

// Errors come back without the service name that Apply puts in front.
std::optional<std::string> StandIns::Check(const std::string& service, const std::string& setting,
                                           const std::string& value) {
    if (service == "mediation") return AdMediation::Check(setting, value);
    if (service == "auth") return CloudAuth::Check(setting, value);
    if (service == "documents") return CloudDocuments::Check(setting, value);
    if (service == "google") return GoogleSignIn::Check(setting, value);
    if (service == "facebook") return FacebookSignIn::Check(setting, value);
    if (service == "store") return PurchaseStore::Check(setting, value);
    if (service == "notifications") return LocalNotifications::Check(setting, value);
    // The others read their settings as every stand-in does.
    StandInBehaviour check;
    // The setting lands in a local object that is dropped on return, so only the error remains.
    return check.Apply(setting, value);
}

// For "  delay   2" the word runs from index 2 up to 7 and the value starts at 10, giving "delay"
// and "2".
std::optional<std::string> StandIns::ApplyLine(const std::string& service, const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return service + ": an empty setting";
    const std::size_t end = line.find(' ', start);
    const std::string setting =
        line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string value;
    if (end != std::string::npos) {
        const std::size_t valueStart = line.find_first_not_of(' ', end);
        // The value keeps its inner and trailing spaces, so "fail no network" passes on "no
        // network". When only spaces follow the word, the value stays empty and "hold " is still
        // accepted.
        if (valueStart != std::string::npos) value = line.substr(valueStart);
    }
    return Apply(service, setting, value);
}

std::optional<std::string> StandIns::ApplyFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error-code form reports a failed lookup as false instead of throwing.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value, which the test below turns
    // into an error. An empty file ends there too.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    const std::string where = file.string();
    if (!in || json.is_discarded() || !json.is_object()) return where + " is not a JSON object";
    // The JSON object keeps its keys sorted, so services are applied in order of name, not of the
    // file; the settings within one list keep their order.
    for (const auto& [service, lines] : json.items()) {
        // A single text is wrapped as a list of one, so both forms share the loop.
        const nlohmann::json list = lines.is_array() ? lines : nlohmann::json::array({lines});
        for (const auto& line : list) {
            if (!line.is_string()) return where + ": the settings of \"" + service + "\" are not texts";
            if (auto error = ApplyLine(service, line.get<std::string>())) return where + ": " + *error;
        }
    }
    return std::nullopt;
}

} // namespace engine
