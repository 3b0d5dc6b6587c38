// One creative of a house-ad campaign, and where its file is kept.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn::Models {

struct AdsItem {
    std::int32_t type = 0; // a VornAdsType number
    std::string url;       // where the file is downloaded from
    std::string name;      // the file name
    std::string installLink;
    ENGINE_FIELDS(AdsItem, type, url, name, installLink)

    // The house-ad folder's name inside the persistent data folder.
    static constexpr const char* ADS_FOLDER = "adinhouse";

    // The persistent data folder joined with "adinhouse".
    static std::string AdsFolder();
    // A name the server may give a creative file: not empty, no folder separator, not "." or "..",
    // no NUL. Anything else could put a file outside the house-ad folder.
    static bool IsPlainFileName(std::string_view name);

    // The house-ad folder joined with the name as a path; "" when the name is not a plain file name.
    std::string GetAdsPath() const;
    // A file exists at that path.
    bool IsAdsAvaiable() const;
};

} // namespace Vorn::Models
