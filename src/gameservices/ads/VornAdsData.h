// One cached house-ad creative: its campaign, kind, file and link.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/ads/VornAdsType.h"

#include <string>
#include <utility>

namespace Vorn::Models {

struct VornAdsData {
    std::string id; // the campaign's id, sent back as campId in reports
    VornAdsType type{};
    std::string fileName;
    std::string urlRedirect; // the install link
    std::string filePath;    // the house-ad folder joined with fileName
    ENGINE_FIELDS(VornAdsData, id, type, fileName, urlRedirect, filePath)

    VornAdsData() = default;
    VornAdsData(std::string id, VornAdsType type, std::string fileName, std::string urlRedirect,
                std::string filePath)
        : id(std::move(id))
        , type(type)
        , fileName(std::move(fileName))
        , urlRedirect(std::move(urlRedirect))
        , filePath(std::move(filePath)) {}

    // filePath is not empty and a file exists there.
    bool IsAdsAvaiable() const;
    // filePath, "" when it is empty.
    std::string GetAdsPath() const { return filePath; }
};

} // namespace Vorn::Models
