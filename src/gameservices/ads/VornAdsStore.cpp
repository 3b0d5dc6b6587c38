// The cached house-ad creatives.
#include "gameservices/ads/VornAdsStore.h"

#include "engine/base/Log.h"
#include "engine/scene/Screen.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/JsonWriter.h"

#include <filesystem>
#include <tuple>

namespace Vorn::Models {

// Keeps at most one cached creative for each kind, in a slot of its own, and saves and restores
// the slots as JSON. UpdateAdsData fills a slot from a campaign and ResetAds empties it, both
// finding it through Slot. The interstitial and video getters pick a slot by the screen's shape
// and pass it through Available, so a creative whose file has gone is held back although its slot
// stays filled. ToJson and FromJson walk the same field table.
std::optional<VornAdsData> VornAdsStore::Available(const std::optional<VornAdsData>& slot) {
    if (slot && slot->IsAdsAvaiable()) return slot;
    return std::nullopt;
}

// A square screen counts as landscape: 1080 by 1080 gives true, 1080 by 1920 gives false.
bool VornAdsStore::IsDovuScape() {
    return engine::Screen::width() >= engine::Screen::height();
}

std::optional<VornAdsData> VornAdsStore::GetInterstitialAd() const {
    return Available(IsDovuScape() ? adFullLandscape : adFullPortrait);
}

std::optional<VornAdsData> VornAdsStore::GetVideoAd() const {
    return Available(IsDovuScape() ? videoLandscape : videoPortrait);
}

// For full-screen and video kinds the screen decides, not the orientation asked for:
// AdFullPortrait on a landscape screen returns the landscape creative. Use Slot where the exact
// kind matters.
std::optional<VornAdsData> VornAdsStore::GetAdsData(VornAdsType type) const {
    switch (type) {
    case VornAdsType::Icon:
        return GetIconAd();
    case VornAdsType::Banner:
        return GetBannerAd();
    case VornAdsType::Square:
        return GetSquareAd();
    case VornAdsType::AdFullPortrait:
    case VornAdsType::AdFullLandscape:
        return GetInterstitialAd();
    case VornAdsType::VideoAdPortrait:
    case VornAdsType::VideoAdLandscape:
        return GetVideoAd();
    }
    return std::nullopt;
}

// Matches the kind exactly, whatever the screen. The null result is needed because a kind may be
// cast from a number the server sent; callers must test it.
std::optional<VornAdsData>* VornAdsStore::Slot(VornAdsType type) {
    switch (type) {
    case VornAdsType::Icon:
        return &icon;
    case VornAdsType::Banner:
        return &banner;
    case VornAdsType::Square:
        return &square;
    case VornAdsType::AdFullPortrait:
        return &adFullPortrait;
    case VornAdsType::AdFullLandscape:
        return &adFullLandscape;
    case VornAdsType::VideoAdPortrait:
        return &videoPortrait;
    case VornAdsType::VideoAdLandscape:
        return &videoLandscape;
    }
    return nullptr;
}

void VornAdsStore::ResetAds(VornAdsType type) {
    if (auto* slot = Slot(type)) slot->reset();
}

// A new creative replaces the one already in its slot, so of two items of one kind the later
// stays. An unknown kind is ignored without a log line, and a refused name leaves the old creative
// in place.
void VornAdsStore::UpdateAdsData(const Campaign& campaign, const AdsItem& ads, const std::string& adsFolder) {
    const auto type = static_cast<VornAdsType>(ads.type);
    auto* slot = Slot(type);
    if (!slot) return;
    // Checked before the path is joined, because a name such as "../x" would lead out of
    // adsFolder.
    if (!AdsItem::IsPlainFileName(ads.name)) {
        engine::Log::Warning("House ad of campaign " + campaign.id + " skipped: \"" + ads.name +
                             "\" is not a plain file name");
        return;
    }
    *slot = VornAdsData(campaign.id, type, ads.name, ads.installLink,
                        (std::filesystem::path(adsFolder) / ads.name).string());
}

std::string VornAdsStore::ToJson() const {
    return engine::JsonWriter::Write(
        [](engine::JsonWriter& writer, const void* value) {
            const auto& store = *static_cast<const VornAdsStore*>(value);
            writer.StartObject();
            std::apply(
                [&](const auto&... field) {
                    auto one = [&](const auto& f) {
                        writer.Key(f.name, f.length);
                        const std::optional<VornAdsData>& slot = store.*f.member;
                        if (slot) {
                            engine::JsonCodec<VornAdsData>::Write(writer, *slot);
                        } else {
                            // An empty slot is written as null under its key, so each field in the
                            // table appears in the text.
                            writer.Null();
                        }
                    };
                    (one(field), ...);
                },
                engine::recordFields<VornAdsStore>);
            writer.EndObject();
        },
        this);
}

// Gives no store when the text cannot be read. Files are not looked up here; that waits until a
// creative is asked for.
std::optional<VornAdsStore> VornAdsStore::FromJson(std::string_view text, std::string* error) {
    std::optional<VornAdsStore> store = engine::JsonRecord::FromJson<VornAdsStore>(text, error);
    if (!store) return std::nullopt;
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                std::optional<VornAdsData>& slot = (*store).*f.member;
                // A creative without a path could not be shown, so its slot becomes empty, just as
                // if it had been saved as null.
                if (slot && slot->filePath.empty()) slot.reset();
            };
            (one(field), ...);
        },
        engine::recordFields<VornAdsStore>);
    return store;
}

} // namespace Vorn::Models
