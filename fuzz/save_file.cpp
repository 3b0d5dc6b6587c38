// The whole read of a save file from its bytes: the record stream, the scramble and the record, as the
// saved-data manager reads data.dat and the island files; what reads is written back through every layer
// and must read to the same record.
#include "FuzzSupport.h"

#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/SaveFile.h"
#include "engine/base/TextEncoding.h"
#include "engine/serial/JsonRecord.h"

namespace {

template <class Record> void ThroughEveryLayer(const std::string& json, std::string_view name) {
    const std::optional<Record> record = engine::JsonRecord::FromJson<Record>(json);
    if (!record) return;
    const std::string written = engine::JsonRecord::ToJson(*record);
    const std::optional<std::string> back = game::SaveFile::Decode(game::SaveFile::Encode(written));
    fuzzing::Require(back.has_value(), std::string(name) + ": a file the game writes does not decode");
    const std::optional<Record> again = engine::JsonRecord::FromJson<Record>(*back);
    fuzzing::Require(again && engine::JsonRecord::ToJson(*again) == written,
                     std::string(name) + " changes through the save layers");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::optional<std::string> json = game::SaveFile::Decode(fuzzing::Text(data, size));
    if (!json) return 0;
    fuzzing::Require(engine::TextEncoding::IsValidUtf8(*json), "a decoded save text is not UTF-8");
    fuzzing::Require(game::SaveFile::Decode(game::SaveFile::Encode(*json)) == *json,
                     "the scramble and the stream do not give back their text");
    ThroughEveryLayer<game::GameData>(*json, "the player's record");
    ThroughEveryLayer<game::MapState>(*json, "an island");
    return 0;
}
