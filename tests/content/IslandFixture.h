// Island 1 booted as the game boots it, with a hook before the island is built and the island's
// announcements heard from its first frame.
#pragma once

#include "content/Content.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "world/map/MapManager.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

using namespace game;

class DoneListener : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnDoneLoadMap)
            times.push_back(engine::Engine::Current().unscaledTime());
    }
    std::vector<double> times;
};

class IslandFixture : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    IslandFixture() {
        TimeManager::ResetForNewRun();
        DataWrapperInfo::ResetStatics();
        DataWrapperQuest::ResetQueuedCalls();
        engine::PlayerPrefs::Reload();
        RegisterContent();
    }
    ~IslandFixture() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnDoneLoadMap, &done);
        if (auto* data = ManagerContainer::FindManager<DataController>()) data->WaitForPendingWrites();
        TimeManager::ResetForNewRun();
        DataWrapperInfo::ResetStatics();
    }

    // Boots to island 1. `beforeIsland` runs once the island's record exists and before the island is built;
    // the announcements of the island are heard from its first frame.
    void RunToIsland(const std::function<void(MapState&)>& beforeIsland = {}) {
        engine.LoadScene(FIRST_SCENE);
        bool prepared = false;
        for (int i = 0; i < 900 && !(engine.activeScene() && engine.activeScene()->name() == "MAP_1"); ++i) {
            // The island starts in the frame its map manager appears.
            if (MapManager::Instance() != nullptr && islandStart < 0) islandStart = engine.unscaledTime();
            if (!prepared && DataWrapperInfo::CurrentMap() != nullptr && !engine.GetSceneByName("MAP_1")) {
                prepared = true;
                // The island's quests have been presented before, as a returning player's: a new game's first
                // quest points the camera at its goal when it is presented, and these tests look at the
                // island's starting view.
                for (QuestState& quest : DataWrapperInfo::CurrentMap()->questStates)
                    quest.hasPlayDialog = true;
                for (const std::string& id : tutorialsPlayed)
                    DataWrapperTutorialDialog::CompleteTutorial(id);
                if (beforeIsland) beforeIsland(*DataWrapperInfo::CurrentMap());
                ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnDoneLoadMap,
                                                                               &done);
            }
            Frames(1);
        }
        ASSERT_NE(MapManager::Instance(), nullptr);
    }

    // The opening tutorials a returning player has played; the first quest asks for "tt1_1_2" as soon as it
    // shows, and its touch block would hold every tap of a test that looks at something else.
    std::vector<std::string> tutorialsPlayed{"tt1_1", "tt1_1_2"};
    testsupport::TempDataFolder folder;
    DoneListener done;
    double islandStart = -1;
};

} // namespace testsupport
