// The client's sample scenes, for developers only: the hub, the ad router test, the leaderboard and the
// notification sample. The shipped game never registers or links them.
#pragma once

namespace Vorn::Samples {

struct SampleScenes {
    static constexpr const char* MAIN = "MainSampleScene";
    static constexpr const char* ADS = "SampleAdsScene";
    static constexpr const char* LEADERBOARD = "LeaderBoardScene";
    static constexpr const char* NOTIFICATION = "TestNotification";

    // Registers the four scenes and the house-ad view templates with the running engine. Each scene
    // holds the client (one instance across scenes) and a back button where it is not the hub.
    static void Register();
};

} // namespace Vorn::Samples
