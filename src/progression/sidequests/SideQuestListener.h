// The tracker of one side-quest task on the island being played: it counts the bus message its task type
// follows into the task's saved progress and announces the first task of the island that meets its
// requirement. A plain object, made by the pass icon; it drops its subscription when the map scene is torn
// down or when it is destroyed, whichever comes first.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"
#include "data/records/sheets/QuestData.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

struct SideQuestElementState;

class SideQuestListener : public IMessageHandle, public std::enable_shared_from_this<SideQuestListener> {
public:
    static constexpr const char* FIRST_TIME_PREF = "SideQuestReachRequirementFirstTime";

    // The message a task type counts: types 0 to 4; none for any other type, which never counts.
    static std::optional<ZelMessageType> ListenedMessage(int taskType);

    // Looks its state up; Subscribe starts the counting.
    explicit SideQuestListener(QuestData data);
    ~SideQuestListener() override;
    SideQuestListener(const SideQuestListener&) = delete;
    SideQuestListener& operator=(const SideQuestListener&) = delete;

    // Subscribes on the game-wide bus and asks the map manager to unsubscribe it at teardown.
    static std::shared_ptr<SideQuestListener> Create(QuestData data);

    void Handle(const Message& message) override;
    void Unsubscribe();

    QuestData data;
    // The task's saved state as last looked up; none when the line has no entry for it.
    SideQuestElementState* state = nullptr;

private:
    void Subscribe();
    // The effect of a message that names the task's requirement.
    void Count(const Message& message);

    std::optional<ZelMessageType> subscribed_;
};

} // namespace game
