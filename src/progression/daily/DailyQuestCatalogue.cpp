// Reading the task kinds: one record per kind, its class named by "kind".
#include "progression/daily/DailyQuestCatalogue.h"

#include "core/utils/Utils.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/serial/JsonRecord.h"

#include <set>
#include <stdexcept>

namespace game {

namespace {
// Turns the catalogue's JSON text into objects of the matching task classes. Each entry is first
// read into one flat record that has room for the fields of every class, then Make picks the class
// and copies that class's own fields, and Parse adds the shared ones. Faulty entries are logged
// and skipped one by one, while unreadable text fails as a whole and LoadShipped turns that into
// an empty list.
struct KindRecord {
    std::string id;
    std::string kind;
    int32_t groupId = 0;
    std::string messageType;
    int32_t unlockLevel = 0;
    std::string unlockQuest;
    std::string findSourceId;
    std::string requirementId;
    std::vector<std::string> requirementIds;
    std::string requirementPrefixId;
    int32_t minAdsYesterday = 0;
    int32_t maxAdsYesterday = 0;

    // The field list is kept by hand, so a member added above has to be named here too.
    ENGINE_FIELDS(KindRecord, id, kind, groupId, messageType, unlockLevel, unlockQuest, findSourceId,
                  requirementId, requirementIds, requirementPrefixId, minAdsYesterday, maxAdsYesterday)
};

// The class name must match exactly, and an unknown one gives null for Parse to report. Fields
// that belong to another class are ignored without a message.
std::shared_ptr<DailyQuestSOBase> Make(const KindRecord& record) {
    if (record.kind == "DailyQuestSOClassic") {
        auto kind = std::make_shared<DailyQuestSOClassic>();
        kind->requirementId = record.requirementId;
        return kind;
    }
    if (record.kind == "DailyQuestSOArrayID") {
        auto kind = std::make_shared<DailyQuestSOArrayID>();
        kind->requirementIds = record.requirementIds;
        return kind;
    }
    if (record.kind == "DailyQuestSONoID") return std::make_shared<DailyQuestSONoID>();
    if (record.kind == "DailyQuestSOPrefix") {
        auto kind = std::make_shared<DailyQuestSOPrefix>();
        kind->requirementPrefixId = record.requirementPrefixId;
        return kind;
    }
    if (record.kind == "DailyQuestSOAds") {
        auto kind = std::make_shared<DailyQuestSOAds>();
        kind->minAdsYesterday = record.minAdsYesterday;
        kind->maxAdsYesterday = record.maxAdsYesterday;
        return kind;
    }
    return nullptr;
}
} // namespace

std::optional<DailyQuestKinds> DailyQuestCatalogue::Parse(std::string_view json) {
    std::string error;
    auto records = engine::JsonRecord::ArrayFromJson<KindRecord>(json, &error);
    if (!records) {
        engine::Log::Error("daily quest kinds: " + error);
        return std::nullopt;
    }
    DailyQuestKinds kinds;
    std::set<std::string> ids;
    for (const KindRecord& record : *records) {
        std::shared_ptr<DailyQuestSOBase> kind = Make(record);
        if (kind == nullptr) {
            engine::Log::Error("daily quest kind " + record.id + ": unknown kind '" + record.kind + "'");
            continue;
        }
        // The conversion throws on an unknown name; catching it inside the loop costs one entry
        // instead of the whole catalogue.
        try {
            kind->messageType = Utils::ConvertStringToEnum<ZelMessageType>(record.messageType);
        } catch (const std::invalid_argument& failure) {
            engine::Log::Error("daily quest kind " + record.id + ": " + failure.what());
            continue;
        }
        // The id is claimed after the class and message type have passed. A broken entry therefore
        // does not reserve its id, and a sound one further down with the same id is still
        // accepted.
        if (!ids.insert(record.id).second) {
            engine::Log::Error("daily quest kind " + record.id + " is listed twice; the first is kept");
            continue;
        }
        kind->id = record.id;
        kind->groupId = record.groupId;
        kind->unlockLevel = record.unlockLevel;
        kind->unlockQuest = record.unlockQuest;
        kind->findSourceId = record.findSourceId;
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

DailyQuestKinds DailyQuestCatalogue::LoadShipped() {
    const auto text = engine::Resources::LoadText(FILE_NAME);
    if (!text) {
        std::string message = "shipped resource ";
        message.append(FILE_NAME).append(" is missing: no daily quests");
        engine::Log::Error(message);
        return {};
    }
    // A failed parse has already logged its reason, so here it just becomes an empty list.
    return Parse(*text).value_or(DailyQuestKinds{});
}

} // namespace game
