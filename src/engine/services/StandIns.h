// The stand-ins of the outside services by name, as tests, "standins.json" in the data folder and the
// script command "standin SERVICE SETTING [VALUE]" drive them:
//   "dependencies" the cloud suite's dependency check (succeed: available; fail TEXT: that status)
//   "fetch"        the remote-configuration fetch (fail TEXT: a faulted fetch with that fault)
//   "pushToken"    the push-messaging token and its token-received event
//   "mediation"    the ad-mediation service: "fill on|off", "order reward-close|close-reward|close|fail"
//                  (see AdMediation)
//   "auth"         the cloud sign-in (also name TEXT, email TEXT: who signs in)
//   "documents"    the document store's reads and deletions (also folder PATH: where the documents are)
//   "google"       the Google sign-in (also refuse TEXT: sign-ins fail to start; account NAME)
//   "facebook"     the Facebook login (also picture PATH|none, user ID, initfail TEXT)
//   "store"        the store purchase service: "succeed", "fail REASON", "cancel", "delay S", "preorder"
//                  (see PurchaseStore)
//   "notifications" the local notifications: "open DATA", the notification that opened the application
// Settings of the others: "succeed", "fail TEXT", "cancel", "hold", "delay S" (see StandInBehaviour).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class StandIns {
public:
    static constexpr const char* FILE_NAME = "standins.json";
    static const std::vector<std::string>& Services();

    // The error says what is wrong (an unknown service or setting); then nothing changes.
    static std::optional<std::string> Apply(const std::string& service, const std::string& setting,
                                            const std::string& value);
    // {"service": "SETTING [VALUE]" or ["SETTING [VALUE]", ...], ...}. No file is no change; a file that
    // does not read, or a line that does not apply, is an error that names it (the lines before it stay).
    static std::optional<std::string> ApplyFile(const std::filesystem::path& file);
    // Whether the setting reads for the service, changing nothing: the error says why not.
    static std::optional<std::string> Check(const std::string& service, const std::string& setting,
                                            const std::string& value);
    // "SETTING [VALUE]": the setting's word and the rest as its value.
    static std::optional<std::string> ApplyLine(const std::string& service, const std::string& line);
};

} // namespace engine
