// The client with a fresh data folder, the fake back end's analytics and user services, and the
// process-wide timers and profile state reset, so every test starts like a new run.
#pragma once

#include "VornFixture.h"

#include "engine/base/BackgroundThreads.h"
#include "engine/io/PlayerPrefs.h"
#include "gameservices/analytics/EventItem.h"
#include "gameservices/duration/DurationWatcher.h"
#include "gameservices/duration/SceneDurationWatcher.h"
#include "gameservices/duration/SingleDurationWatcher.h"
#include "gameservices/duration/VornLevelDuration.h"
#include "gameservices/duration/VornLevelMiniGameDuration.h"
#include "gameservices/duration/VornSessionTime.h"
#include "gameservices/duration/VornTaskQuestDuration.h"
#include "gameservices/duration/VornTotalTimePlay.h"
#include "gameservices/user/VornUser.h"
#include "support/FakeEventBatches.h"
#include "support/FakeUserServices.h"
#include "support/TempDataFolder.h"

namespace vorntest {

// The data folder is the fixture's own (made before the engine, removed after it), so the engine's last
// preference save lands in it.
class ClientFixture : public VornFixture {
protected:
    ClientFixture() { ResetProcessState(); }
    ~ClientFixture() override {
        // Background posts touch the fake server and the log capture: let them end first.
        engine::BackgroundThreads::Instance().WaitUntilIdle(std::chrono::milliseconds(8000));
        ResetProcessState();
    }

    // What a new run starts without: the timers' instances and the parked profile write.
    static void ResetProcessState() {
        Vorn::VornLevelDuration::ResetInstance();
        Vorn::VornLevelMiniGameDuration::ResetInstance();
        Vorn::VornTaskQuestDuration::ResetInstance();
        Vorn::VornSessionTime::ResetInstance();
        Vorn::VornTotalTimePlay::ResetInstance();
        Vorn::DurationWatcher::ResetInstance();
        Vorn::SingleDurationWatcher::ResetInstance();
        Vorn::SceneDurationWatcher::ResetInstance();
        Vorn::VornUser::ResetForNewRun();
    }

    // A login reply that allows tracking, with the given batch size.
    void AllowTracking(std::int32_t batchSize = 10, bool isNew = false) {
        testsupport::LoginReplySettings reply;
        reply.allowTracking = true;
        reply.logBatchSize = batchSize;
        reply.isNew = isNew;
        backend.SetLoginReply(reply);
    }

    // A client stepped one frame, so its start-up has run.
    Vorn::VornCore* Client() {
        Vorn::VornCore* client = MakeClient();
        Frames(1);
        return client;
    }

    // The value of an event's parameter, or "<absent>".
    static std::string Value(const Vorn::EventItem& item, const std::string& name) {
        for (const auto& p : *item.parameters)
            if (p.name == name) return p.value;
        return "<absent>";
    }

    // Waits for the background posts in flight, stepping nothing.
    bool PostsDone(Vorn::VornCoreBase* client) {
        return client->WaitForEventPosts(std::chrono::milliseconds(8000));
    }

    const std::filesystem::path& dataFolder() const { return vornDataFolder.path(); }

    testsupport::FakeEventBatches batches{backend};
    testsupport::FakeUserServices services{backend};
};

} // namespace vorntest
