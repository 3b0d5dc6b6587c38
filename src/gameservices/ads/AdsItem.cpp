// One creative of a house-ad campaign.
#include "gameservices/ads/AdsItem.h"

#include "engine/io/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace Vorn::Models {

// Turns the name of a creative into a path inside the house-ad folder and tells whether its file
// is there; a name that could leave the folder gives no path.
std::string AdsItem::AdsFolder() {
    return (engine::DataFolder::Root() / ADS_FOLDER).string();
}

bool AdsItem::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length of 3 is needed: without it the set would end at its own NUL and miss that
    // character.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string AdsItem::GetAdsPath() const {
    if (!IsPlainFileName(name)) return {};
    return (std::filesystem::path(AdsFolder()) / name).string();
}

bool AdsItem::IsAdsAvaiable() const {
    const std::string path = GetAdsPath();
    if (path.empty()) return false;
    std::error_code error;
    // With the error code a failing lookup gives false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace Vorn::Models
