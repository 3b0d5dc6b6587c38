// The house ads' campaign records.
#include "liveops/ads/house/HouseAdsRecords.h"

#include "engine/io/DataFolder.h"
#include "engine/io/DeviceInfo.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/Nrbf.h"
#include "engine/world2d/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace game {

namespace {

// A file's kind is told by its first bytes; this many are enough for every kind shown.
constexpr std::size_t HEADER_BYTES = 32;

// Lower case only, as names are lowered before the search. The list is wider than the content
// check: "a.gif" passes as a name, but a picture kind is shown only if the bytes are PNG or JPEG.
constexpr std::array<std::string_view, 9> MEDIA_EXTENSIONS = {".png", ".jpg",  ".jpeg", ".webp", ".gif",
                                                              ".mp4", ".webm", ".mov",  ".m4v"};

bool IsPictureKind(std::string_view type) {
    return type == AdsElement::ICON || type == AdsElement::FULL_PORTRAIT ||
           type == AdsElement::FULL_LANDSCAPE;
}

bool IsVideoKind(std::string_view type) {
    return type == AdsElement::VIDEO_PORTRAIT || type == AdsElement::VIDEO_LANDSCAPE;
}

bool IsPicture(std::string_view bytes) {
    // A PNG's width and height end at byte 24, so the 32 bytes IsAdsAvaiable reads are enough for
    // this test.
    if (engine::SpriteLibrary::PngSize(bytes)) return true;
    return bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3);
}

// An MP4 starts with a four-byte box size, so its "ftyp" mark is at offset 4. The length is tested
// first because substr throws when the offset lies beyond the end.
bool IsVideo(std::string_view bytes) {
    // ISO media files open with a box of type "ftyp"; WebM with the EBML header's id.
    if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") return true;
    return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\x1A\x45\xDF\xA3", 4);
}

} // namespace

bool AdsElement::IsCreativeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is spelled out because a view made from the bare literal would end before the
    // NUL and leave it out of the search.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Only the last dot counts: "a.dat.png" is accepted and "a.png.dat" refused. A name such as
    // ".png", with nothing before the dot, is refused too.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string extension(name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(MEDIA_EXTENSIONS.begin(), MEDIA_EXTENSIONS.end(), extension) != MEDIA_EXTENSIONS.end();
}

bool AdsElement::IsShowable(std::string_view type, std::string_view bytes) {
    if (IsPictureKind(type)) return IsPicture(bytes);
    if (IsVideoKind(type)) return IsVideo(bytes);
    return false;
}

std::string AdsElement::GetAdsPath() const {
    if (!IsCreativeFileName(name)) return {};
    return (engine::DataFolder::Root() / name).string();
}

// Looks at the disk on every call and reads no more than the header, so it can be asked for each
// candidate. The error_code overloads keep a missing or unreadable file from throwing.
bool AdsElement::IsAdsAvaiable() const {
    const std::string path = GetAdsPath();
    if (path.empty()) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > MAX_FILE_BYTES) return false;
    std::ifstream in(path, std::ios::binary);
    std::array<char, HEADER_BYTES> header{};
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // A file shorter than the header passes on only the bytes really read, not the zero padding
    // behind them.
    return IsShowable(type, std::string_view(header.data(), static_cast<std::size_t>(in.gcount())));
}

// The whole text must be a number: "7" gives 7, while "7a", "" and a value too large for 32 bits
// give 0.
std::int32_t AdsElement::TypeNumber() const {
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), number);
    if (error != std::errc() || end != type.data() + type.size()) return 0;
    return number;
}

// A campaign without creatives counts as cached, as all_of is true for an empty list.
bool AdsCampaign::IsCampaignCached() const {
    return std::all_of(arrImages.begin(), arrImages.end(),
                       [](const AdsElement& element) { return element.IsAdsAvaiable(); });
}

// Both fields must match: with id "a" at time 5 saved, "a" at time 6 is new, which makes the
// controller fetch its creatives again.
bool AdsCampaignCollection::IsCampaignNew(const AdsCampaign& campaign) const {
    if (!result) return true;
    return std::none_of(result->begin(), result->end(), [&campaign](const AdsCampaign& saved) {
        return saved.id == campaign.id && saved.time == campaign.time;
    });
}

std::optional<AdsCampaignCollection> AdsCampaignCollection::FromReply(std::string_view text,
                                                                      std::string* error) {
    return engine::JsonRecord::FromJson<AdsCampaignCollection>(text, error);
}

std::string AdsCampaignCollection::ToSavedFile() const {
    return engine::Nrbf::WriteString(engine::JsonRecord::ToJson(*this));
}

std::optional<AdsCampaignCollection> AdsCampaignCollection::FromSavedFile(std::string_view bytes,
                                                                          std::string* error) {
    // Undoes ToSavedFile in reverse order: first the string out of the record stream, then the
    // JSON out of the string.
    const std::optional<std::string> text = engine::Nrbf::ReadString(bytes, error);
    if (!text) return std::nullopt;
    return FromReply(*text, error);
}

AdsCampaignStatus::AdsCampaignStatus(std::string appKey, std::string campaignId, std::int32_t action,
                                     std::int32_t kind)
    : appId(std::move(appKey))
    , deviceId(engine::DeviceInfo::DeviceId())
    , campId(std::move(campaignId))
    , os(THIS_OS)
    , act(action)
    , type(kind) {}

} // namespace game
