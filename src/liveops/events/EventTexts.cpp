// The ranking-event texts.
#include "liveops/events/EventTexts.h"

#include "engine/base/Log.h"

#include <charconv>

namespace game {

namespace {

// The parts are views into the text and must not outlive it. The result has at least one part: an
// empty text gives one empty part, and "a||b" gives three with the middle one empty.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // Tested after the push, so the piece behind the last separator is kept, even an empty
        // one: "a," gives "a" and "".
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

void Skipped(const char* what, std::string_view part, std::string_view text) {
    std::string message = "ranking event: skipped the ";
    message.append(what).append(" part '").append(part).append("' of '").append(text).append("'");
    engine::Log::Error(message);
}

// "id,amount" with a positive amount.
std::optional<CountObject> ReadItem(std::string_view idPart, std::string_view amountPart) {
    const std::optional<int> amount = EventTexts::ReadNumber(amountPart);
    // The id is taken as it stands, so blanks around it become part of it, while ReadNumber trims
    // the amount.
    if (idPart.empty() || !amount || *amount <= 0) return std::nullopt;
    return CountObject{std::string(idPart), *amount};
}

} // namespace

std::optional<int> EventTexts::ReadNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so "+5" would fail without this.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12a" parses as 12 but stops short of the end, and 2147483648 reaches
    // the end with a range error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<CountObject> EventTexts::ReadRewards(std::string_view text) {
    std::vector<CountObject> rewards;
    // Split would turn an empty text into one empty part, which would be logged as skipped
    // although having no rewards is normal.
    if (text.empty()) return rewards;
    for (std::string_view part : Split(text, '|')) {
        const std::vector<std::string_view> fields = Split(part, ',');
        std::optional<CountObject> item;
        // Fields past the second are ignored, so "gem,5,x" reads as 5 of gem.
        if (fields.size() >= 2) item = ReadItem(fields[0], fields[1]);
        if (item) {
            rewards.push_back(std::move(*item));
        } else {
            Skipped("reward", part, text);
        }
    }
    return rewards;
}

// Keeps the order of the text without sorting by score. "100,gem,5|x|200,gem,10" gives two
// milestones, and the one at 200 gets index 1 because the bad part takes no place.
std::vector<MilestoneInfo> EventTexts::ReadMileStones(std::string_view text) {
    std::vector<MilestoneInfo> mileStones;
    if (text.empty()) return mileStones;
    for (std::string_view part : Split(text, '|')) {
        const std::vector<std::string_view> fields = Split(part, ',');
        std::optional<int> score;
        std::optional<CountObject> item;
        if (fields.size() >= 3) {
            score = ReadNumber(fields[0]);
            item = ReadItem(fields[1], fields[2]);
        }
        // The score may be zero or negative; only the amount has to be positive.
        if (score && item) {
            mileStones.push_back(MilestoneInfo{*score, std::move(*item)});
        } else {
            Skipped("milestone", part, text);
        }
    }
    return mileStones;
}

std::map<std::string, int> EventTexts::ReadScoreType(std::string_view text) {
    std::map<std::string, int> points;
    const std::vector<std::string_view> parts = Split(text, '|');
    // Starts behind the label. An empty text or a lone label has no part 1, so the map comes back
    // empty and nothing is logged.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::vector<std::string_view> fields = Split(parts[i], ',');
        std::optional<CountObject> item;
        if (fields.size() >= 2) item = ReadItem(fields[0], fields[1]);
        if (!item) {
            Skipped("score type", parts[i], text);
            continue;
        }
        // emplace leaves an existing entry alone: "label|wood,2|wood,5" keeps 2 for wood and logs
        // the second part.
        if (!points.emplace(item->id, item->count).second) Skipped("repeated score type", parts[i], text);
    }
    return points;
}

std::string EventTexts::WriteRewards(const std::vector<CountObject>& rewards) {
    std::string text;
    for (const CountObject& reward : rewards) {
        // Each reward writes at least its comma, so the text is empty only before the first one
        // and no separator leads. An id must hold neither ',' nor '|', or the text would not read
        // back the same.
        if (!text.empty()) text.push_back('|');
        text.append(reward.id).push_back(',');
        text.append(std::to_string(reward.count));
    }
    return text;
}

std::string EventTexts::WriteMileStones(const std::vector<MilestoneInfo>& mileStones) {
    std::string text;
    for (const MilestoneInfo& mileStone : mileStones) {
        if (!text.empty()) text.push_back('|');
        text.append(std::to_string(mileStone.score)).push_back(',');
        text.append(mileStone.reward.id).push_back(',');
        text.append(std::to_string(mileStone.reward.count));
    }
    return text;
}

std::string EventTexts::WriteScoreType(std::string_view label, const std::map<std::string, int>& points) {
    std::string text(label);
    // Every pair gets a leading '|', since the label, even an empty one, is part 0. The map hands
    // out its pairs sorted by id, so the order of a text read earlier is not kept.
    for (const auto& [id, value] : points) {
        text.push_back('|');
        text.append(id).push_back(',');
        text.append(std::to_string(value));
    }
    return text;
}

} // namespace game
