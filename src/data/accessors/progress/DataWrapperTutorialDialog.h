// Tutorials, dialogs and passive tutorials in saved state.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>
#include <vector>

namespace game {

class DataWrapperTutorialDialog : public DataWrapperInstance<DataWrapperTutorialDialog> {
public:
    std::string Name() const override { return "DataWrapperTutorialDialog"; }

    // No duplicate check.
    static void CompleteDialog(const std::string& id);
    static bool HasDialogPlayed(const std::string& id);
    static std::vector<std::string>& GetAllDialogs();
    // Once per id; the tutorial is no longer being played.
    static void CompleteTutorial(const std::string& id);
    static bool HasTutorialPlayed(const std::string& id);
    // The live list of played tutorials, in the order they were recorded.
    static std::vector<std::string>& GetAllTutorials();
    static void SetPlayingTutorial(bool value);
    // The first time only: recorded and announced (OnCompletePassiveTutorial [id]).
    static void CompletePassiveTutorial(int id);
    static bool IsPassiveTutorialCompleted(int id);

private:
    static GameData& Data();
};

} // namespace game
