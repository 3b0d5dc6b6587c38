// The fake back end's feature services.
#include "support/FakeFeatureServices.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {

namespace {

using nlohmann::json;

std::string Game(const std::string& path) {
    return std::string(FakeBackend::GAME) + path;
}
std::string Services(const std::string& path) {
    return std::string(FakeBackend::SERVICES) + path;
}
std::string Ads(const std::string& path) {
    return std::string(FakeBackend::ADS) + path;
}

// Builds one mail record in which the caller picks only the id, type, title, reward, link and
// creation time. `reward` must be a real string, even if empty, because its first character
// decides `rewardType`: "ss_001:10" gives "item", while "" gives "". Both time fields hold ticks
// of 100 ns, and each mail made here expires on the same day.
json Mail(const char* id, int type, const char* title, const char* reward, const char* link,
          std::int64_t created) {
    return json{{"id", id},      {"title", title},       {"body", std::string("Body of ") + title},
                {"type", type},  {"reward", reward},     {"rewardType", reward[0] ? "item" : ""},
                {"link", link},  {"createdAt", created}, {"expiredAt", FakeFeatureServices::FEB_1_2026},
                {"read", false}, {"used", false},        {"metaData", ""}};
}

// The separator in `reward` is a colon here, while ProgressEvent() writes the same two bands with
// a comma. Code that reads the rewards meets both spellings, so neither can be swapped for the
// other without changing what is exercised.
json Bands() {
    return json::array({json{{"topRange", "1|3"}, {"reward", "ss_001:50"}},
                        json{{"topRange", "4|10"}, {"reward", "ss_001:20"}}});
}

} // namespace

// Fixtures are filled first and routes are registered after, because InstallMailbox() walks
// `mails_` to create the per-mail routes and InstallAds() serves `campaign_`. Handlers capture
// `this` and read the members when a request arrives, not when the route is registered, so a
// setter called later changes the answer of a route that already exists. Handlers and accessors
// share the members through `mutex_`.
FakeFeatureServices::FakeFeatureServices(FakeBackend& backend)
    : backend_(backend) {
    // One hour in 100 ns ticks: 3,600 s times 10,000,000 ticks per second. The four mails are
    // created at hours 0, 1, 2 and 3 of 1 January, so their creation times are distinct and
    // ascending.
    constexpr std::int64_t HOUR = 36'000'000'000;
    mails_ =
        json::array({Mail("m-normal", 1, "Welcome", "", "", JAN_1_2026),
                     Mail("m-reward", 2, "A gift", "ss_001:10", "", JAN_1_2026 + HOUR),
                     Mail("m-link", 3, "Our page", "", "https://example.com/news", JAN_1_2026 + 2 * HOUR),
                     Mail("m-input", 4, "Your name", "", "", JAN_1_2026 + 3 * HOUR)});
    updateReply_ = LoopbackReply::Json(json{
        {"forceUpdate", 1},
        {"version", "2.0.0"},
        {"message", "Please update"},
        {"link", "https://store/x"}}.dump());
    // An explicit array, since a default json value is null. The loop makes one creative for each
    // `type` from 1 to 7, the number that the load route later compares with its query parameter;
    // type 3, for example, is named "creative-3.png".
    json ads = json::array();
    for (int type = 1; type <= 7; ++type) {
        const std::string name = "creative-" + std::to_string(type) + ".png";
        ads.push_back(json{{"type", type},
                           {"url", backend.RoleUrl(FakeBackend::ADS) + "/files/" + name},
                           {"name", name},
                           {"installLink", "https://store/app-" + std::to_string(type)}});
    }
    campaign_ = json{{"id", CAMPAIGN}, {"ads", ads}, {"pknId", "com.example.other"}};

    InstallMailbox();
    InstallRanking();
    InstallSeasonsAndBoards();
    InstallAppServices();
    InstallAds();
}

// Wraps the handler in two steps: the bearer check in Protected(), then a lookup for an override
// under the same method and path. An override answers in place of the handler, so a route that
// normally records its request (deletes, scores, tester reports) records nothing while it is
// overridden.
void FakeFeatureServices::On(const std::string& method, const std::string& path, Handler handler) {
    backend_.server().On(method, path,
                         [this, method, path, handler = std::move(handler)](const RecordedRequest& r) {
                             return backend_.Protected(r, [&]() -> LoopbackReply {
                                 {
                                     // The lock covers the lookup only and ends with this block.
                                     // Handlers lock `mutex_` themselves, and a std::mutex cannot
                                     // be locked twice by one thread, so calling `handler` inside
                                     // the block would deadlock.
                                     std::lock_guard lock(mutex_);
                                     if (auto it = overrides_.find({method, path}); it != overrides_.end())
                                         return it->second;
                                 }
                                 return handler(r);
                             });
                         });
}

// The key must equal the path given to On(), including the role prefix that Game(), Services() or
// Ads() puts in front. An override for a path that was not registered through On() has no effect,
// because only those handlers look in the map. A second call for the same key replaces the first
// reply.
void FakeFeatureServices::Override(const std::string& method, const std::string& path, LoopbackReply reply) {
    std::lock_guard lock(mutex_);
    overrides_[{method, path}] = std::move(reply);
}

// Takes the lock itself, so it must not be called by code that already holds `mutex_`. The delete
// handler holds it and therefore reads `acknowledgement_` directly.
std::string FakeFeatureServices::AcknowledgementText() const {
    std::lock_guard lock(mutex_);
    return acknowledgement_;
}

// ---- Mailbox ----

void FakeFeatureServices::InstallMailbox() {
    On("GET", Game("/api/mail/count/all"), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return LoopbackReply::Text(std::to_string(mails_.size()));
    });
    On("GET", Game("/api/mail/mailnumber"), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        // Indexed by mail type, so slot 0 stays unused. A mail whose type is missing or outside 1
        // to 4 is left out of the four counts but still included in Total: the fixture plus one
        // mail of type 9 gives 1, 1, 1, 1 and a Total of 5.
        int counts[5] = {0, 0, 0, 0, 0};
        for (const json& mail : mails_) {
            const int type = mail.value("type", 0);
            if (type >= 1 && type <= 4) ++counts[type];
        }
        return LoopbackReply::Json(json{
            {"Normal", counts[1]},
            {"Reward", counts[2]},
            {"OpenLink", counts[3]},
            {"Input", counts[4]},
            {"Total", mails_.size()}}.dump());
    });
    On("GET", Game("/api/mail/all"), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return LoopbackReply::Json(mails_.dump());
    });
    On("POST", Game("/api/mail/delete"), [this](const RecordedRequest& r) {
        // Parsing with exceptions turned off returns a discarded value for malformed text. That
        // value is not an array either, so broken JSON and JSON of the wrong shape both end in the
        // 400 below.
        const json ids = json::parse(r.body, nullptr, false);
        if (!ids.is_array()) return FakeBackend::JsonError(400, "delete body is not a JSON array");
        std::vector<std::string> list;
        for (const json& id : ids) {
            if (!id.is_string()) return FakeBackend::JsonError(400, "delete body holds a non-string id");
            list.push_back(id.get<std::string>());
        }
        // Reached only after the whole list has been checked, so one non-string id means that
        // nothing from the request is recorded. Each accepted request adds one list, even an empty
        // one for "[]". The ids are not looked up and `mails_` is not changed, so the counts and
        // the mail list stay the same after a delete.
        std::lock_guard lock(mutex_);
        deleted_.push_back(std::move(list));
        return LoopbackReply::Text(acknowledgement_);
    });
    // AddMail() may append to `mails_`, which would invalidate this loop's iterators. It does not
    // do so here, because each id it is given is already in the array; the calls only register the
    // routes.
    for (const json& mail : mails_)
        AddMail(mail);
}

// A mail whose id is already present leaves the stored record as it was, but its three routes are
// registered again. The argument must be a JSON object, since value() throws on anything else.
void FakeFeatureServices::AddMail(json mail) {
    const std::string id = mail.value("id", "");
    {
        // The block releases the lock before the routes are registered, so the server is not
        // called with `mutex_` held.
        std::lock_guard lock(mutex_);
        const bool known =
            std::any_of(mails_.begin(), mails_.end(), [&](const json& m) { return m.value("id", "") == id; });
        if (!known) mails_.push_back(mail);
    }
    // For "m-reward" this makes paths such as "/api/mail/read/m-reward" under the game role. The
    // handlers ignore the request and give the shared acknowledgement, so reading or using a mail
    // does not set its `read` or `used` field.
    for (const char* action : {"/api/mail/read/", "/api/mail/use/", "/api/mail/processInput/"}) {
        On("GET", Game(action + id),
           [this](const RecordedRequest&) { return LoopbackReply::Text(AcknowledgementText()); });
    }
}

// No trigger point is registered by the constructor, so a test adds each one it needs. These
// mailbox routes are separate from the `triggerPoint` query parameter of the ranking events.
void FakeFeatureServices::AddTriggerPoint(const std::string& triggerPoint) {
    On("GET", Game("/api/mail/activated/" + triggerPoint),
       [this](const RecordedRequest&) { return LoopbackReply::Text(AcknowledgementText()); });
}

void FakeFeatureServices::SetAcknowledgement(std::string text) {
    std::lock_guard lock(mutex_);
    acknowledgement_ = std::move(text);
}

std::vector<std::vector<std::string>> FakeFeatureServices::DeletedIds() const {
    std::lock_guard lock(mutex_);
    return deleted_;
}

// ---- Ranking ----

// GCC 12 reports a possible overlap in the string building below (its -Wrestrict and
// -Wstringop-overflow false positives, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The score is 2100 - 100 * i, falling from 2000 to 100, so the rows are already in rank order.
// Row 4 reads "u4|Player 4|4|1700|1", which agrees with the `top` of 4 in the default finished
// event.
std::vector<std::string> FakeFeatureServices::BoardRows() {
    std::vector<std::string> rows;
    for (int i = 1; i <= 20; ++i) {
        std::string row = "u" + std::to_string(i) + "|Player " + std::to_string(i) + "|" + std::to_string(i) +
                          "|" + std::to_string(2100 - i * 100);
        if (i == 4) row += "|1";
        rows.push_back(row);
    }
    return rows;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Odd rows are German and even ones Vietnamese, and the avatar is i % 5. Row 7 comes out as
// "DE|Germany|g7|Player 7|2|43000|0". The board reply in InstallSeasonsAndBoards() repeats its
// name, avatar, score and rank as fixed values, so a change to these formulas has to be made there
// too.
std::vector<std::string> FakeFeatureServices::GlobalRows() {
    std::vector<std::string> rows;
    for (int i = 1; i <= 20; ++i) {
        std::string row = std::string(i % 2 ? "DE|Germany" : "VN|Vietnam") + "|g" + std::to_string(i) +
                          "|Player " + std::to_string(i) + "|" + std::to_string(i % 5) + "|" +
                          std::to_string(50000 - i * 1000);
        if (i == 7) row += "|0";
        rows.push_back(row);
    }
    return rows;
}

void FakeFeatureServices::InstallRanking() {
    On("GET", Game("/api/sdk/ranking/events"), [this](const RecordedRequest& r) {
        // Events set by SetProgressEvent() are looked up before the built-in one, so a test can
        // replace even the event of RUNNING_TRIGGER. Timeline requests, with rankingType 1, skip
        // this lookup.
        if (r.Param("rankingType") != "1") {
            std::lock_guard lock(mutex_);
            const auto set = progressEvents_.find(r.Param("triggerPoint"));
            if (set != progressEvents_.end()) return LoopbackReply::Json(set->second.dump());
        }
        // The two kinds differ in shape: the timeline answer is an array of events, while a
        // progress answer is a single object, or an empty body when no event runs for the trigger
        // point.
        if (r.Param("rankingType") == "1") {
            return LoopbackReply::Json(json::array({json{{"id", TIMELINE_EVENT},
                                                         {"scoreType", "gem:1"},
                                                         {"eventType", 1},
                                                         {"endTime", FEB_1_2026},
                                                         {"endClaimTime", FEB_1_2026},
                                                         {"milestones", "100:ss_001:5"},
                                                         {"rewards", Bands()}}})
                                           .dump());
        }
        if (r.Param("triggerPoint") != RUNNING_TRIGGER) return LoopbackReply::Text("");
        // Claiming stays open for one day after the end: 864,000,000,000 ticks are 86,400 s. The
        // timeline event above has no such gap, as both of its times are equal.
        return LoopbackReply::Json(json{
            {"id", RUNNING_EVENT},
            {"scoreType", "ss_001:1"},
            {"triggerPoint", RUNNING_TRIGGER},
            {"eventType", 2},
            {"endTime", FEB_1_2026},
            {"endClaimTime", FEB_1_2026 + 864'000'000'000},
            {"milestones", "100:ss_001:5;500:ss_001:20"},
            {"rewards", Bands()}}.dump());
    });
    On("POST", Game("/api/sdk/ranking/updatescore"), [this](const RecordedRequest& r) {
        std::lock_guard lock(mutex_);
        // Bodies are kept as received, grouped by ranking type. atoi() gives 0 for text that is
        // not a number, so such a post is filed under type 0 and does not appear in ScorePosts(1)
        // or ScorePosts(2).
        scorePosts_[std::atoi(r.Param("rankingType").c_str())].push_back(r.body);
        return LoopbackReply::Text("1");
    });
    On("GET", Game("/api/sdk/ranking/finishes"), [this](const RecordedRequest& r) {
        if (r.Param("rankingType") != "1") {
            std::lock_guard lock(mutex_);
            // Tests whether a list was set, not whether it has entries. After SetFinishedEvents()
            // with an empty array the answer is "[]"; without that call, the default record below
            // is sent.
            if (finishedEvents_) return LoopbackReply::Json(finishedEvents_->dump());
        }
        // The default values fit together: rank 4 lies in the "4|10" band of Bands(), whose reward
        // is "ss_001:20". The timeline's finished id is "tl-0", for which the loop below adds no
        // board or claim route; AddRankingEvent() can add them.
        return LoopbackReply::Json(
            json::array({json{{"id", r.Param("rankingType") == "1" ? "tl-0" : FINISHED_EVENT},
                              {"top", 4},
                              {"reward", "ss_001:20"},
                              {"milestones", "100:ss_001:5"},
                              {"topPlayerRawDatas", BoardRows()}}})
                .dump());
    });
    for (const char* id : {RUNNING_EVENT, FINISHED_EVENT, TIMELINE_EVENT})
        AddRankingEvent(id);
}

// Each event id gets the same twenty board rows. The claim text is read at request time, so
// SetClaimReply() also applies to events added before it was called.
void FakeFeatureServices::AddRankingEvent(const std::string& eventId) {
    On("POST", Game("/api/sdk/ranking/leaderboard/" + eventId),
       [](const RecordedRequest&) { return LoopbackReply::Json(json(BoardRows()).dump()); });
    On("GET", Game("/api/sdk/ranking/claim/" + eventId), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return LoopbackReply::Text(claimReply_);
    });
}

// Returns a copy made under the lock, so later posts do not change it. A type with no posts gives
// an empty list.
std::vector<std::string> FakeFeatureServices::ScorePosts(int rankingType) const {
    std::lock_guard lock(mutex_);
    auto it = scorePosts_.find(rankingType);
    return it == scorePosts_.end() ? std::vector<std::string>{} : it->second;
}

// Shared by the claims of all ranking events and by the season claim, so one call changes them
// together.
void FakeFeatureServices::SetClaimReply(std::string text) {
    std::lock_guard lock(mutex_);
    claimReply_ = std::move(text);
}

void FakeFeatureServices::SetProgressEvent(const std::string& triggerPoint, json event) {
    // Taken before the record is moved into the map, after which `event` can no longer be relied
    // on. A record without an id is still served for its trigger point, but gets no board or claim
    // routes.
    const std::string id = event.value("id", "");
    {
        std::lock_guard lock(mutex_);
        progressEvents_[triggerPoint] = std::move(event);
    }
    if (!id.empty()) AddRankingEvent(id);
}

json FakeFeatureServices::ProgressEvent(const std::string& id, const std::string& triggerPoint,
                                        const std::string& scoreType, const std::string& milestones) {
    return json{{"id", id},
                {"scoreType", scoreType},
                {"triggerPoint", triggerPoint},
                {"eventType", 2},
                {"endTime", FEB_1_2026},
                {"endClaimTime", FEB_1_2026 + 864'000'000'000},
                {"milestones", milestones},
                {"rewards", json::array({json{{"topRange", "1|3"}, {"reward", "ss_001,50"}},
                                         json{{"topRange", "4|10"}, {"reward", "ss_001,20"}}})}};
}

void FakeFeatureServices::SetFinishedEvents(json finished) {
    std::lock_guard lock(mutex_);
    finishedEvents_ = std::move(finished);
}

// The board is always BoardRows(), whatever `top` says. With a `top` of 1, the row that carries
// the fifth part is still the fourth.
json FakeFeatureServices::FinishedEvent(const std::string& id, int top, const std::string& reward,
                                        const std::string& milestones) {
    return json{{"id", id},
                {"top", top},
                {"reward", reward},
                {"milestones", milestones},
                {"topPlayerRawDatas", BoardRows()}};
}

void FakeFeatureServices::InstallSeasonsAndBoards() {
    // One reply serves the season board and both the global and country boards, so their content
    // cannot tell a test which route was called. The own-player fields match row 7 of
    // GlobalRows(), and the limit equals its number of rows.
    const auto board = [](const RecordedRequest&) {
        return LoopbackReply::Json(json{
            {"username", "Player 7"},
            {"avatar", "2"},
            {"score", 43000},
            {"rank", 7},
            {"limit", 20},
            {"leaderboard",
             GlobalRows()}}.dump());
    };
    On("GET", Game("/api/leaderboardseason/events"), [](const RecordedRequest&) {
        return LoopbackReply::Json(json::array({json{{"id", SEASON},
                                                     {"scoreType", "level"},
                                                     {"eventType", 3},
                                                     {"endTime", FEB_1_2026},
                                                     {"endClaimTime", FEB_1_2026},
                                                     {"rewards", Bands()}}})
                                       .dump());
    });
    On("GET", Game("/api/leaderboardseason/finishes"), [](const RecordedRequest&) {
        return LoopbackReply::Json(
            json::array(
                {json{
                    {"id", "s0"}, {"rank", 7}, {"reward", "ss_001:30"}, {"topPlayerRawDatas", GlobalRows()}}})
                .dump());
    });
    On("GET", Game("/api/leaderboardseason/leaderboard"), board);
    // Season and board updates are acknowledged without being stored; ScorePosts() shows only what
    // reached the ranking route.
    On("POST", Game("/api/leaderboardseason/update"),
       [](const RecordedRequest&) { return LoopbackReply::Text("1"); });
    // Only the running season has a claim route here, not the finished "s0". The std::string is
    // needed because two C strings cannot be joined with +.
    On("GET", Game(std::string("/api/leaderboardseason/claim/") + SEASON), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return LoopbackReply::Text(claimReply_);
    });
    On("GET", Game("/api/leaderboard/global"), board);
    On("GET", Game("/api/leaderboard/country"), board);
    On("POST", Game("/api/leaderboard/update"),
       [](const RecordedRequest&) { return LoopbackReply::Text("1"); });
}

// ---- Newsletter, app update, tester ----

void FakeFeatureServices::InstallAppServices() {
    On("POST", Services("/api/app/getUpdate"), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return updateReply_;
    });
    On("POST", Services("/api/tester/check/appinfo"), [this](const RecordedRequest& r) {
        // Read as a general JSON library reads it: an integration the game never set is null.
        json report = json::parse(r.body, nullptr, false);
        // Malformed text also lands here, because the parser returns a discarded value instead of
        // throwing. A rejected report is not stored.
        if (!report.is_object()) return FakeBackend::JsonError(400, "the tester report is not a JSON object");
        std::lock_guard lock(mutex_);
        testerReports_.push_back(std::move(report));
        return LoopbackReply::Text("");
    });
    AddSubscriber(SUBSCRIBER);
}

std::vector<nlohmann::json> FakeFeatureServices::TesterReports() const {
    std::lock_guard lock(mutex_);
    return testerReports_;
}

// Subscribe, unsubscribe and delete share one handler and so one reply text; status has its own.
// No subscription state is kept, so the status does not change after an unsubscribe unless
// SetStatusReply() is called.
void FakeFeatureServices::AddSubscriber(const std::string& email) {
    const auto sendy = [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return LoopbackReply::Text(sendyReply_);
    };
    On("POST", Services("/api/sendy/subscribe/" + email), sendy);
    On("GET", Services("/api/sendy/unsubscribe/" + email), sendy);
    On("GET", Services("/api/sendy/subscribers/delete/" + email), sendy);
    On("GET", Services("/api/sendy/subscribers/status/" + email), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return LoopbackReply::Text(statusReply_);
    });
}

void FakeFeatureServices::SetSendyReply(std::string text) {
    std::lock_guard lock(mutex_);
    sendyReply_ = std::move(text);
}

void FakeFeatureServices::SetStatusReply(std::string text) {
    std::lock_guard lock(mutex_);
    statusReply_ = std::move(text);
}

// Takes a whole reply instead of text, so a test can change the status code as well as the body.
void FakeFeatureServices::SetUpdateReply(LoopbackReply reply) {
    std::lock_guard lock(mutex_);
    updateReply_ = std::move(reply);
}

// ---- Ads ----

void FakeFeatureServices::InstallAds() {
    On("GET", Ads("/api/ads/config"), [](const RecordedRequest&) {
        return LoopbackReply::Json(json{{"fileLimitCount", 30}, {"enableFirstRequestAds", false}}.dump());
    });
    // Sends the campaign with all its creatives; only the load route below narrows them by type.
    On("GET", Ads("/api/ads/request"), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return LoopbackReply::Json(campaign_.dump());
    });
    On("GET", Ads("/api/ads/load"), [this](const RecordedRequest& r) {
        std::lock_guard lock(mutex_);
        // Filtering works on a copy, so `campaign_` keeps its full list for the next request.
        json campaign = campaign_;
        json ads = json::array();
        // Types are compared as decimal text: "3" selects the creative of type 3, while "03"
        // selects none. With no match the campaign is still sent, with an empty `ads` array. Each
        // item needs an integer `type`, as get<int>() throws on other kinds such as a string.
        for (const json& item : campaign_["ads"])
            if (std::to_string(item["type"].get<int>()) == r.Param("type")) ads.push_back(item);
        campaign["ads"] = ads;
        return LoopbackReply::Json(campaign.dump());
    });
    On("POST", Ads("/api/ads/interact"), [](const RecordedRequest&) { return LoopbackReply::Text("ok"); });
    On("GET", Ads("/api/ads/getAdSource"), [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        return adSourceReply_;
    });
}

void FakeFeatureServices::SetAdSourceReply(LoopbackReply reply) {
    std::lock_guard lock(mutex_);
    adSourceReply_ = std::move(reply);
}

// Both the request and the load route use the new campaign. It should be an object whose `ads` is
// an array of items with an integer `type`, which is what the load filter reads. A reference
// obtained earlier from CampaignFixture() refers to this same member and shows the new value.
void FakeFeatureServices::SetCampaign(json campaign) {
    std::lock_guard lock(mutex_);
    campaign_ = std::move(campaign);
}

} // namespace testsupport
