// The house ads' campaign list: any bytes read as the campaign server's reply and as "ads_inhouse_data.dat".
// A list that reads is written and read back to the same bytes, and every creative in it is asked the
// questions the provider asks (its file name, its path, whether bytes of its kind show), which must never
// let a name through that leaves the data folder.
#include "FuzzSupport.h"

#include "liveops/ads/house/HouseAdsRecords.h"

#include <optional>
#include <string>

namespace {

void Questions(const game::AdsCampaignCollection& list, std::string_view bytes) {
    if (!list.result) return;
    for (const game::AdsCampaign& campaign : *list.result) {
        (void)list.IsCampaignNew(campaign);
        for (const game::AdsElement& element : campaign.arrImages) {
            (void)element.TypeNumber();
            (void)game::AdsElement::IsShowable(element.type, bytes);
            if (!game::AdsElement::IsCreativeFileName(element.name)) continue;
            fuzzing::Require(element.name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
                                 element.name != "." && element.name != "..",
                             "a creative name that leaves the data folder is taken for a file name");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::string_view input = fuzzing::Text(data, size);
    if (const auto reply = game::AdsCampaignCollection::FromReply(input)) {
        fuzzing::RequireStableJson(*reply, "a campaign reply");
        Questions(*reply, input);
    }
    if (const auto saved = game::AdsCampaignCollection::FromSavedFile(input)) {
        fuzzing::RequireStableWrite(
            *saved, "the saved campaign list",
            [](const std::string& bytes, std::string* error) {
                return game::AdsCampaignCollection::FromSavedFile(bytes, error);
            },
            [](const game::AdsCampaignCollection& list) { return list.ToSavedFile(); });
        Questions(*saved, input);
    }
    return 0;
}
