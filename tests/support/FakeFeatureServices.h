// The fake back end's feature services: mailbox, ranking events, timeline events, seasons, boards,
// newsletter, app update, tester report and the ads server, with fixtures.
#pragma once

#include "support/FakeBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Registers its routes under the game, services and ads roles; every one needs a valid bearer (401
// otherwise). Routes that carry an id in the path exist per known id: the server matches them after it
// has decoded the path, so an id sent as one encoded segment reaches its own route.
class FakeFeatureServices {
public:
    // 2026-01-01T00:00:00Z and 2026-02-01T00:00:00Z in ticks (100 ns since 0001-01-01).
    static constexpr std::int64_t JAN_1_2026 = 639'028'224'000'000'000;
    static constexpr std::int64_t FEB_1_2026 = 639'055'008'000'000'000;

    static constexpr const char* RUNNING_EVENT = "ev-run";
    static constexpr const char* FINISHED_EVENT = "ev-done";
    static constexpr const char* RUNNING_TRIGGER = "level5";
    static constexpr const char* TIMELINE_EVENT = "tl-1";
    static constexpr const char* SEASON = "s1";
    static constexpr const char* SUBSCRIBER = "ann@example.com";
    static constexpr const char* CAMPAIGN = "camp-1";

    explicit FakeFeatureServices(FakeBackend& backend);
    // Stops the server first: its handlers use this object.
    ~FakeFeatureServices() { backend_.server().Stop(); }
    FakeFeatureServices(const FakeFeatureServices&) = delete;
    FakeFeatureServices& operator=(const FakeFeatureServices&) = delete;

    // Every later request to this route (method and decoded path, without the query) gets this reply
    // instead, once its bearer is checked.
    void Override(const std::string& method, const std::string& path, LoopbackReply reply);

    // ---- Mailbox (game role) ----
    // The fixture: one mail of each kind, ids "m-normal", "m-reward", "m-link", "m-input".
    const nlohmann::json& Mails() const { return mails_; }
    // Adds a mail (its routes for read, use and input included).
    void AddMail(nlohmann::json mail);
    void AddTriggerPoint(const std::string& triggerPoint);
    // The text that read, use, input, trigger point and delete answer ("1" by default).
    void SetAcknowledgement(std::string text);
    // The ids that each delete body held, decoded by this server.
    std::vector<std::vector<std::string>> DeletedIds() const;

    // ---- Ranking: progress and timeline events, seasons, boards (game role) ----
    // Twenty rows "u1|Player 1|1|2000" ... "u20|Player 20|20|100"; the fourth is the asking player's,
    // with a fifth part.
    static std::vector<std::string> BoardRows();
    // The global-board form: "CC|Country|userId|name|avatar|score" and a seventh "0" on the own row.
    static std::vector<std::string> GlobalRows();
    // The score bodies posted to the progress (rankingType 2) and timeline (rankingType 1) events.
    std::vector<std::string> ScorePosts(int rankingType) const;
    // Adds a ranking event id whose board and claim routes exist.
    void AddRankingEvent(const std::string& eventId);
    // What the claims answer ("1" by default).
    void SetClaimReply(std::string text);
    // A progress event the back end runs for the trigger point: its record is the answer to that trigger
    // point (its board and claim routes are added). Later calls for the same trigger point replace it.
    void SetProgressEvent(const std::string& triggerPoint, nlohmann::json event);
    // A progress event record in the back end's form with the given texts, ending on 1 February 2026.
    static nlohmann::json ProgressEvent(const std::string& id, const std::string& triggerPoint,
                                        const std::string& scoreType, const std::string& milestones);
    // What the progress events' finished list answers from now on (an array of finished-event records).
    void SetFinishedEvents(nlohmann::json finished);
    // A finished-event record: the id, the player's final rank, the rank reward and the milestones texts.
    static nlohmann::json FinishedEvent(const std::string& id, int top, const std::string& reward,
                                        const std::string& milestones);

    // ---- Newsletter, app update, tester (services role) ----
    void AddSubscriber(const std::string& email);
    // What subscribe, unsubscribe and delete answer ("1"), and what the status answers ("1").
    void SetSendyReply(std::string text);
    void SetStatusReply(std::string text);
    // What the update check answers (an update record by default).
    void SetUpdateReply(LoopbackReply reply);
    // The tester reports received, each decoded as a JSON object (a body that is not one is answered 400).
    std::vector<nlohmann::json> TesterReports() const;

    // ---- Ads (ads role) ----
    // One campaign "camp-1" with one creative of each of the seven kinds, "creative-<kind>.png".
    const nlohmann::json& CampaignFixture() const { return campaign_; }
    // Replaces the campaign that the load route filters by kind.
    void SetCampaign(nlohmann::json campaign);
    void SetAdSourceReply(LoopbackReply reply);

private:
    using Handler = std::function<LoopbackReply(const RecordedRequest&)>;
    void On(const std::string& method, const std::string& path, Handler handler);
    std::string AcknowledgementText() const;

    void InstallMailbox();
    void InstallRanking();
    void InstallSeasonsAndBoards();
    void InstallAppServices();
    void InstallAds();

    FakeBackend& backend_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, LoopbackReply> overrides_;

    nlohmann::json mails_ = nlohmann::json::array();
    std::string acknowledgement_ = "1";
    std::vector<std::vector<std::string>> deleted_;

    std::map<int, std::vector<std::string>> scorePosts_;
    std::string claimReply_ = "1";
    std::map<std::string, nlohmann::json> progressEvents_;
    std::optional<nlohmann::json> finishedEvents_;

    std::string sendyReply_ = "1";
    std::string statusReply_ = "1";
    LoopbackReply updateReply_;
    std::vector<nlohmann::json> testerReports_;

    nlohmann::json campaign_;
    LoopbackReply adSourceReply_ = LoopbackReply::Text("0");
};

} // namespace testsupport
