// The task timer: any number of tasks at once, kept across runs.
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/VornDuration.h"

#include <string>

namespace Vorn {

class VornTaskQuestDuration : public Core::VornDuration<std::string>,
                              public DurationSingleton<VornTaskQuestDuration> {
public:
    static constexpr const char* KEY_DATA = "vorn_task_duration";

    VornTaskQuestDuration();

    // Other tasks keep running.
    static void StartTask(const std::string& name);
    static std::int32_t GetTaskDuration(const std::string& name);
    static std::int32_t EndTask(const std::string& name);
    static void RemoveTask(const std::string& name);
};

} // namespace Vorn
