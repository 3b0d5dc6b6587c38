// The tutorial and dialog accessor.
#include "data/accessors/progress/DataWrapperTutorialDialog.h"

#include "core/container/Message.h"
#include "data/records/saved/GameData.h"

#include <algorithm>

namespace game {

namespace {

// Reads and writes the played dialogs, tutorials and passive tutorials directly in the GameData
// record that Data() fetches on each call, so this class keeps no copy. The "has it played"
// questions are linear scans of the saved lists through one shared helper.
template <class T> bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

GameData& DataWrapperTutorialDialog::Data() {
    return RecordOf(Instance(), "DataWrapperTutorialDialog");
}

void DataWrapperTutorialDialog::CompleteDialog(const std::string& id) {
    Data().dialogs.push_back(id);
}
bool DataWrapperTutorialDialog::HasDialogPlayed(const std::string& id) {
    return Contains(Data().dialogs, id);
}
std::vector<std::string>& DataWrapperTutorialDialog::GetAllDialogs() {
    return Data().dialogs;
}

void DataWrapperTutorialDialog::CompleteTutorial(const std::string& id) {
    GameData& data = Data();
    // A repeated id is not added again, but the flag below is cleared either way, so finishing a
    // replayed tutorial still ends the playing state.
    if (!Contains(data.tutorials, id)) data.tutorials.push_back(id);
    data.isPlayingTutorial = false;
}

bool DataWrapperTutorialDialog::HasTutorialPlayed(const std::string& id) {
    return Contains(Data().tutorials, id);
}

std::vector<std::string>& DataWrapperTutorialDialog::GetAllTutorials() {
    return Data().tutorials;
}

void DataWrapperTutorialDialog::SetPlayingTutorial(bool value) {
    Data().isPlayingTutorial = value;
}

void DataWrapperTutorialDialog::CompletePassiveTutorial(int id) {
    GameData& data = Data();
    if (Contains(data.passiveTutorialCompleted, id)) return;
    // Recorded before the message goes out, so a handler that asks IsPassiveTutorialCompleted gets
    // true and a nested call with the same id returns early.
    data.passiveTutorialCompleted.push_back(id);
    Send(Message::Of<ZelMessageType::OnCompletePassiveTutorial>({id}));
}

bool DataWrapperTutorialDialog::IsPassiveTutorialCompleted(int id) {
    return Contains(Data().passiveTutorialCompleted, id);
}

} // namespace game
