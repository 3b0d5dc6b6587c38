// One cached house-ad creative.
#include "gameservices/ads/VornAdsData.h"

#include <filesystem>
#include <system_error>

namespace Vorn::Models {

// Looks at the disk on each call, so a creative whose file has been deleted stops counting as
// available.
bool VornAdsData::IsAdsAvaiable() const {
    if (filePath.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(filePath, error);
}

} // namespace Vorn::Models
