// The event-batch sample.
#include "gameservices/samples/scenes/TestEventBatch.h"

#include "engine/io/PlayerPrefs.h"
#include "gameservices/analytics/VornAnalytics.h"
#include "gameservices/core/VornCore.h"

namespace Vorn::Samples {

// Starts from empty preferences, then leaves login and event sending to separate calls. Login
// fetches the config first and initialises the client from the reply; SendEvent logs a start and a
// win for the same level.
void TestEventBatch::Start() {
    engine::PlayerPrefs::DeleteAll();
}

void TestEventBatch::Login() {
    VornCore::Instance()->GetConfig([](const ConfigResponse& config) {
        VornCore* client = VornCore::Instance();
        // The environment is set before Init runs.
        client->SetEnvironment(config.environment);
        client->Init();
    });
}

void TestEventBatch::SendEvent() {
    VornAnalytics::LevelLog("1_1_1", LevelTrackingStatus::start, "A", "2", "");
    VornAnalytics::LevelLog("1_1_1", LevelTrackingStatus::win, "A", "2", "");
}

} // namespace Vorn::Samples
