// Runs the game as a returning player's: the opening dialog, its tutorials and the island's quests were
// played on an earlier day, so a test about taps, the camera or harvests starts on the open island instead
// of behind the first dialog's touch block.
#pragma once

#include "app/shell/Simulation.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/MapState.h"
#include "engine/scene/Engine.h"

#include <functional>
#include <memory>

namespace testsupport {

// Chains onto whatever `onEngineStart` the options already have.
inline void AsReturningPlayer(game::SimulationOptions& options) {
    auto earlier = options.onEngineStart;
    options.onEngineStart = [earlier](engine::Engine& engine) {
        if (earlier) earlier(engine);
        auto marked = std::make_shared<bool>(false);
        engine.AddHook(engine::FramePhase::EndFrame, [&engine, marked] {
            // Once the island's record exists and before the island is built from it.
            if (*marked || game::DataWrapperInfo::CurrentMap() == nullptr || engine.GetSceneByName("MAP_1"))
                return;
            *marked = true;
            for (game::QuestState& quest : game::DataWrapperInfo::CurrentMap()->questStates)
                quest.hasPlayDialog = true;
            for (const char* id : {"tt1_1", "tt1_1_2"})
                game::DataWrapperTutorialDialog::CompleteTutorial(id);
        });
    };
}

} // namespace testsupport
