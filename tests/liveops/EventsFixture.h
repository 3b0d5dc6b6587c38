// A booted game with the ranking-event manager, a client logged in to the fake back end with its ranking
// events, and the island scene the completion waits for.
#pragma once

#include "data/AccessorFixture.h"

#include "data/records/saved/EventState.h"
#include "engine/net/Network.h"
#include "gameservices/core/ClientTunables.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCore.h"
#include "liveops/events/LeaderboardController.h"
#include "support/FakeBackend.h"
#include "support/FakeFeatureServices.h"
#include "support/StepUntil.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Stands in for the reward popup where the screens are not under test: it records the pages it is given
// and closes when told.
class RecordingRewardPopup : public game::ILeaderboardRewardPopup {
public:
    RecordingRewardPopup() {
        live_ = this;
        Fill(&Live, &Live);
    }
    ~RecordingRewardPopup() override {
        live_ = nullptr;
        Clear();
    }
    void Show(const game::LeaderboardRewardPage& page, std::function<void()> onClose) override {
        pages.push_back(page);
        if (onClose) closers.push_back(std::move(onClose));
    }
    void Hide() override { ++hides; }
    void CloseFinally() {
        auto run = std::move(closers);
        closers.clear();
        for (auto& close : run)
            close();
    }

    std::vector<game::LeaderboardRewardPage> pages;
    std::vector<std::function<void()>> closers;
    int hides = 0;

private:
    static ILeaderboardRewardPopup* Live() { return live_; }
    static inline RecordingRewardPopup* live_ = nullptr;
};

class EventsFixture : public AccessorFixture {
protected:
    static constexpr const char* EVENTS_PATH = "/game/api/sdk/ranking/events";
    static constexpr const char* FINISHES_PATH = "/game/api/sdk/ranking/finishes";

    EventsFixture() {
        Vorn::DomainHelper::SetAllowLoopbackHttp(true);
        Vorn::DomainHelper::UseDomains(
            {backend.RoleUrl(FakeBackend::SSO), backend.RoleUrl(FakeBackend::SERVICES),
             backend.RoleUrl(FakeBackend::DEVELOPMENT), backend.RoleUrl(FakeBackend::GAME),
             backend.RoleUrl(FakeBackend::ADS), backend.RoleUrl(FakeBackend::ANALYTICS),
             backend.RoleUrl(FakeBackend::SESSION_TIME), backend.RoleUrl(FakeBackend::CONFIG)});
        Vorn::Utilities::Constants::ResetDefaults();
        engine::Network::SetReachable(true);
        engine.RegisterScene("MAP_1", [] {});
        engine.RegisterScene("Loading", [] {});
    }
    ~EventsFixture() override {
        Vorn::DomainHelper::ResetToBuildSettings();
        Vorn::DomainHelper::SetAllowLoopbackHttp(false);
        Vorn::Utilities::Constants::ResetDefaults();
    }

    // The board starts in the group after the saved data, as in the splash scene.
    void BootWithBoard() {
        board = std::make_shared<game::LeaderboardController>();
        lastGroup = {board};
        Boot();
    }

    // The client survives the scene loads, as the boot scene's does.
    bool LogIn() {
        auto* holder = engine::GameObject::Create("Vorn");
        engine::GameObject::DontDestroyOnLoad(holder);
        Vorn::VornCoreBase::Settings settings;
        settings.appId = "island-test";
        client = holder->AddComponent<Vorn::VornCore>(settings);
        client->Init("device-1");
        return StepUntil(engine, [this] { return client->IsLoggedIn(); });
    }

    void LoadIsland() {
        engine.LoadScene("MAP_1");
        Frames(1);
    }

    void LevelUpTo(int level) {
        game::DataWrapperInfo::SetLevel(level);
        bus->SendMessage(game::Message::Of<game::ZelMessageType::OnLevelUp>());
    }
    void Consume(const std::string& id, int amount) {
        bus->SendMessage(game::Message::Of<game::ZelMessageType::OnConsumeItem>({id, amount}));
    }

    // The trigger points asked for so far, in arrival order.
    std::vector<std::string> Asked() const {
        std::vector<std::string> asked;
        for (const RecordedRequest& request : backend.RequestsTo(EVENTS_PATH))
            asked.push_back(request.Param("triggerPoint"));
        return asked;
    }
    std::size_t Claims(const std::string& eventId) const {
        return backend.RequestsTo(std::string("/game/api/sdk/ranking/claim/") + eventId).size();
    }

    // Steps frames until `done`, waiting for replies between them.
    // The bound only matters when the awaited thing never comes: a loaded machine may take its time.
    bool Until(const std::function<bool()>& done) {
        return StepUntil(engine, done, std::chrono::seconds(30));
    }

    static game::EventState Saved(const std::string& id, const std::string& triggerPoint, int score,
                                  std::vector<int> claimed = {}) {
        game::EventState state;
        state.id = id;
        state.triggerPoint = triggerPoint;
        state.score = score;
        state.rewardsClaimed = std::move(claimed);
        return state;
    }

    FakeBackend backend;
    FakeFeatureServices features{backend};
    Vorn::VornCore* client = nullptr;
    std::shared_ptr<game::LeaderboardController> board;
};

} // namespace testsupport
