// The saved records as data.dat, the island files and ads_data.dat hold them, after their outer layers: read,
// written, read again and written again to the same text.
#include "FuzzSupport.h"

#include "data/records/saved/AdsDataCollection.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"

namespace {

template <class Record> void RoundTrip(std::string_view text, std::string_view name) {
    if (const std::optional<Record> record = engine::JsonRecord::FromJson<Record>(text))
        fuzzing::RequireStableJson(*record, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::string_view text = fuzzing::Text(data, size);
    RoundTrip<game::GameData>(text, "the player's record");
    RoundTrip<game::MapState>(text, "an island");
    RoundTrip<game::AdsDataCollection>(text, "the ad counters");
    return 0;
}
