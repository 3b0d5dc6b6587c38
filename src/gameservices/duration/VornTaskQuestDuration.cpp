// The task timer: any number of tasks at once, kept across runs.
#include "gameservices/duration/VornTaskQuestDuration.h"

#include "gameservices/duration/ClientTimeCount.h"

namespace Vorn {

VornTaskQuestDuration::VornTaskQuestDuration()
    : VornDuration(KEY_DATA, Core::VornDurationMode::MultipleKey, true, &ClientTimeCount) {}

void VornTaskQuestDuration::StartTask(const std::string& name) {
    GetInstance().Start(name);
}
std::int32_t VornTaskQuestDuration::GetTaskDuration(const std::string& name) {
    return GetInstance().GetDuration(name);
}
std::int32_t VornTaskQuestDuration::EndTask(const std::string& name) {
    return GetInstance().End(name);
}
void VornTaskQuestDuration::RemoveTask(const std::string& name) {
    GetInstance().RemoveKey(name);
}

} // namespace Vorn
