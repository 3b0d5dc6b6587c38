// The three texts of a ranking event as the back end sends them: the score type, the milestones and a
// reward. Whatever the bytes, every part that reads comes back the same from its written form, and no read
// part carries a separator, an empty item id or an amount below 1.
#include "FuzzSupport.h"

#include "liveops/events/EventTexts.h"

namespace {

void RequireItem(const std::string& id, int amount) {
    fuzzing::Require(!id.empty(), "an item id reads empty");
    fuzzing::Require(id.find_first_of("|,") == std::string::npos, "an item id holds a separator");
    fuzzing::Require(amount > 0, "an amount or points below 1 reads");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::string_view text = fuzzing::Text(data, size);
    using game::EventTexts;

    const auto rewards = EventTexts::ReadRewards(text);
    for (const auto& reward : rewards)
        RequireItem(reward.id, reward.count);
    const std::string rewardsText = EventTexts::WriteRewards(rewards);
    fuzzing::Require(EventTexts::WriteRewards(EventTexts::ReadRewards(rewardsText)) == rewardsText,
                     "a reward text changes when it is read and written again");

    const auto mileStones = EventTexts::ReadMileStones(text);
    for (const auto& mileStone : mileStones)
        RequireItem(mileStone.reward.id, mileStone.reward.count);
    fuzzing::Require(EventTexts::ReadMileStones(EventTexts::WriteMileStones(mileStones)) == mileStones,
                     "milestones change when they are written and read again");

    const auto points = EventTexts::ReadScoreType(text);
    for (const auto& [id, value] : points)
        RequireItem(id, value);
    fuzzing::Require(EventTexts::ReadScoreType(EventTexts::WriteScoreType("x", points)) == points,
                     "a score type changes when it is written and read again");
    return 0;
}
