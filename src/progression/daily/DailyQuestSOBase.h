// A daily quest's task kind: which bus message it counts and when it may be drawn. The kinds are shared
// objects of the daily-quest manager's catalogue, loaded (listening) from the day's draw until their quest
// is claimed or the next draw.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct DailyQuestElementState;

class DailyQuestSOBase : public IMessageHandle {
public:
    // The quest whose requirement is frozen at the draw as the farm count, the level and the energy maximum.
    static constexpr const char* FARM_QUEST = "dq_01";
    static constexpr const char* LEVEL_QUEST = "dq_07";
    static constexpr const char* ENERGY_QUEST = "dq_15";
    // Whose requirement doubles for players who bought a pack on an earlier day.
    static constexpr int32_t PAYER_GROUP = 4;

    std::string id;
    int32_t groupId = 0;
    ZelMessageType messageType = ZelMessageType::None;
    int32_t unlockLevel = 0;
    std::string unlockQuest;
    std::string findSourceId;

    ~DailyQuestSOBase() override;

    void Handle(const Message& message) override = 0;
    // Adds to today's entry of this kind and announces it; nothing when today has no entry of it.
    virtual void Progressing(int progressing);
    virtual bool IsUnlock() const = 0;

    // Subscribes to `messageType` once; a kind already listening stays as it is.
    void Load();
    void Unload();
    bool loaded() const { return loaded_; }

    // The amount that completes the quest today.
    int GetRequirementCount() const;

    // The first of today's entries with that id; none when there is none.
    static DailyQuestElementState* GetDailyQuestProgress(const std::string& questId);
    // data[1] of the message when it carries one, else 1.
    static int AmountOf(const Message& message);

private:
    bool loaded_ = false;
};

// Counts when the message names `requirementId`.
class DailyQuestSOClassic : public DailyQuestSOBase {
public:
    std::string requirementId;
    void Handle(const Message& message) override;
    bool IsUnlock() const override;
};

// Counts when the message names any of `requirementIds`.
class DailyQuestSOArrayID : public DailyQuestSOBase {
public:
    std::vector<std::string> requirementIds;
    void Handle(const Message& message) override;
    bool IsUnlock() const override;
};

// Counts every message of its type, by the number it starts with (else 1).
class DailyQuestSONoID : public DailyQuestSOBase {
public:
    // Offered only until it has been completed once.
    static constexpr const char* ONCE_QUEST = "dq_33";
    void Handle(const Message& message) override;
    bool IsUnlock() const override;
};

// Counts when the id the message names starts with `requirementPrefixId`.
class DailyQuestSOPrefix : public DailyQuestSOBase {
public:
    std::string requirementPrefixId;
    void Handle(const Message& message) override;
    bool IsUnlock() const override;
};

// Counts each message as one; offered to players without purchases whose rewarded advertisements of the
// previous day lie within its bounds.
class DailyQuestSOAds : public DailyQuestSOBase {
public:
    int32_t minAdsYesterday = 0;
    int32_t maxAdsYesterday = 0;
    void Handle(const Message& message) override;
    bool IsUnlock() const override;
};

} // namespace game
