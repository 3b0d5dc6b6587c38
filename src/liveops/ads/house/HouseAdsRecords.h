// The house ads' campaign records: the campaign server's reply, which is also what "ads_inhouse_data.dat"
// holds, one creative of a campaign, and the body of a shown or clicked report.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One creative. `type` holds its kind as a number in text: "1" icon, "4" full-screen portrait, "5"
// full-screen landscape, "6" video portrait, "7" video landscape.
struct AdsElement {
    static constexpr const char* ICON = "1";
    static constexpr const char* FULL_PORTRAIT = "4";
    static constexpr const char* FULL_LANDSCAPE = "5";
    static constexpr const char* VIDEO_PORTRAIT = "6";
    static constexpr const char* VIDEO_LANDSCAPE = "7";
    // A creative file larger than this is neither downloaded nor offered.
    static constexpr std::size_t MAX_FILE_BYTES = 16u * 1024u * 1024u;

    std::string type;
    std::string url;
    std::string name;
    // Overwritten with its campaign's when the creative is offered.
    std::string targetUrl;
    std::string pknId;
    std::string id;
    ENGINE_FIELDS(AdsElement, type, url, name, targetUrl, pknId, id)

    // A name the creative's file may have in the data folder: plain (no folder separator, not "." or
    // "..", no NUL) and of a picture or video file, so that no campaign can put a file outside the folder
    // or over one of the game's own files there (the save, the ad counters, this list).
    static bool IsCreativeFileName(std::string_view name);
    // Whether `bytes` are a file this creative's kind can show: a PNG or JPEG picture for the icon and
    // full-screen kinds, an MP4 or WebM video for the video kinds; never for any other kind.
    static bool IsShowable(std::string_view type, std::string_view bytes);

    // The data folder joined with `name`; "" when the name is not a creative file name.
    std::string GetAdsPath() const;
    // Its file is there, within MAX_FILE_BYTES, and holds what its kind can show. A file that does not
    // decode counts as missing.
    bool IsAdsAvaiable() const;
    // The type as a number for the reports; 0 when it is not one.
    std::int32_t TypeNumber() const;
};

struct AdsCampaign {
    std::string id;
    std::string pknId;
    std::string targetUrl;
    std::vector<AdsElement> arrImages;
    // The campaign's version as the server stamps it.
    std::int64_t time = 0;
    ENGINE_FIELDS(AdsCampaign, id, pknId, targetUrl, arrImages, time)

    // Every creative's file is available.
    bool IsCampaignCached() const;
};

struct AdsCampaignCollection {
    std::int32_t code = 0; // the reply's status; not read
    // Absent when the reply had no list.
    std::optional<std::vector<AdsCampaign>> result;
    ENGINE_FIELDS(AdsCampaignCollection, code, result)

    // No campaign of this list has the campaign's id and time; every campaign is new to a list without
    // `result`.
    bool IsCampaignNew(const AdsCampaign& campaign) const;

    // The campaign server's reply; none, with the reason, when it is not JSON of this record.
    static std::optional<AdsCampaignCollection> FromReply(std::string_view text,
                                                          std::string* error = nullptr);
    // "ads_inhouse_data.dat": the JSON as the one string of a record stream, without scrambling.
    std::string ToSavedFile() const;
    static std::optional<AdsCampaignCollection> FromSavedFile(std::string_view bytes,
                                                              std::string* error = nullptr);
};

// One report of a shown (act 1) or clicked (act 2) creative.
struct AdsCampaignStatus {
    static constexpr std::int32_t ACT_SHOWN = 1;
    static constexpr std::int32_t ACT_CLICKED = 2;
    // The campaign server's platform numbers: 1 Android, 2 any other; this build never runs on Android.
    static constexpr std::int32_t OS_ANDROID = 1;
    static constexpr std::int32_t OS_OTHER = 2;
    static constexpr std::int32_t THIS_OS = OS_OTHER;

    std::string appId;
    std::string deviceId;
    std::string campId;
    std::int32_t os = THIS_OS;
    std::int32_t act = 0;
    std::int32_t type = 0;
    ENGINE_FIELDS(AdsCampaignStatus, appId, deviceId, campId, os, act, type)

    AdsCampaignStatus() = default;
    // The device's id and platform are filled in.
    AdsCampaignStatus(std::string appKey, std::string campaignId, std::int32_t action, std::int32_t kind);
};

} // namespace game
