// Sprites from content files, sheets and placeholders; asynchronous delivery through the dispatcher.
#include "engine/world2d/SpriteLibrary.h"

#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/scene/Object.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

// Turns content addresses into shared sprites and remembers them by address. Load asks the cache,
// then the art table, then either the picture file or the sheet's JSON, and the last two turn to
// the placeholder list when the content has no such picture. The art table and the placeholder
// list are read through source_ on first need and kept until SetFileSource drops them. LoadAsync
// runs the same Load at once and only puts off the delivery.
SpriteLibrary& SpriteLibrary::Current() {
    return Engine::Current().Service<SpriteLibrary>();
}

namespace {
using nlohmann::json;

// Each byte passes through unsigned char because char may be signed, and a byte of 0x80 or more
// would then smear ones over the higher bits. Bytes 00 00 01 00 give 256. The caller makes sure
// that at + 3 is inside the view.
uint32_t ReadBigEndian32(std::string_view b, std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// A missing key, a value of another type and a non-finite number all give the fallback, so one bad
// setting does not spoil the rest.
float Number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

// The last path part without its last extension: "Icons/b_01.png" gives "b_01".
std::string FileName(const std::string& address) {
    const auto slash = address.find_last_of('/');
    std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

SpriteLibrary::SpriteLibrary()
    : source_([](const std::string& path) { return Resources::LoadText(path); }) {}

// Both tables came from the old source, so they are dropped and read again on next need. Sprites
// already in sprites_ stay, registered ones included.
void SpriteLibrary::SetFileSource(FileSource source) {
    source_ = std::move(source);
    placeholders_.reset();
    art_.reset();
}

bool SpriteLibrary::SplitAddress(std::string_view address, std::string& sheet, std::string& name) {
    const auto open = address.find('[');
    if (open == std::string_view::npos) {
        if (address.empty() || address.find(']') != std::string_view::npos) return false;
        sheet = std::string(address);
        name.clear();
        return true;
    }
    // At least one character must stand between the brackets: in "a.png[]" open is 5 and the size
    // 7, so 7 > 6 refuses it. "sheet.png[house]" has open 9 and size 16, and the inner part is the
    // 5 characters from position 10.
    if (open == 0 || address.back() != ']' || open + 2 > address.size() - 1) return false;
    const std::string_view inner = address.substr(open + 1, address.size() - open - 2);
    if (inner.find_first_of("[]") != std::string_view::npos) return false;
    sheet = std::string(address.substr(0, open));
    name = std::string(inner);
    return true;
}

std::optional<Vector2> SpriteLibrary::PngSize(std::string_view bytes) {
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20. The size test comes first, as the reads below do not
    // check their range.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const uint32_t w = ReadBigEndian32(bytes, 16), h = ReadBigEndian32(bytes, 20);
    // The format allows up to 2^31 - 1; anything beyond a texture's reach is a broken file.
    if (w == 0 || h == 0 || w > 65536 || h > 65536) return std::nullopt;
    return Vector2(static_cast<float>(w), static_cast<float>(h));
}

bool SpriteLibrary::IsPlaceholder(const std::string& address) {
    if (!placeholders_) {
        // The list exists from here on even if the file is missing or malformed, so the file is
        // read, and an error logged, once per source.
        placeholders_.emplace();
        std::optional<std::string> text = source_ ? source_("Sprites/placeholders.json") : std::nullopt;
        if (text) {
            // With exceptions turned off, broken text gives a discarded value, which is not an
            // array and so lands in the error branch.
            const json list = json::parse(*text, nullptr, false);
            if (!list.is_array()) {
                Log::Error("Sprites/placeholders.json is malformed: not a list of addresses");
            } else {
                for (const auto& entry : list) {
                    // Empty entries are left out because the search below calls back() on each
                    // entry, which an empty string does not allow.
                    if (entry.is_string() && !entry.get<std::string>().empty())
                        placeholders_->push_back(entry);
                }
            }
        }
    }
    for (const auto& entry : *placeholders_) {
        if (entry.back() == '*') {
            if (address.compare(0, entry.size() - 1, entry, 0, entry.size() - 1) == 0) return true;
        } else if (entry == address) {
            return true;
        }
    }
    return false;
}

// The fields not set here keep Sprite's defaults: 100 by 100 pixels at 100 per unit, so one world
// unit square, with an empty texture.
SpritePtr SpriteLibrary::Placeholder(const std::string& address, const std::string& name) const {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->address = address;
    return sprite;
}

const ArtTable& SpriteLibrary::Art() {
    if (!art_) {
        std::optional<std::string> text = source_ ? source_(ArtTable::kPath) : std::nullopt;
        std::string error;
        std::optional<ArtTable> table = text ? ArtTable::Parse(*text, error) : std::nullopt;
        // Only a file that is there but does not parse is an error; a missing one quietly gives an
        // empty table. Either way art_ is filled, so this runs once per source.
        if (text && !table)
            Log::Error(std::string(ArtTable::kPath) + " is malformed (" + error + "): no drawn art shows");
        art_ = table ? std::move(*table) : ArtTable();
    }
    return *art_;
}

// Never gives null: a picture that the table promises but the content cannot deliver becomes a
// placeholder. Load caches that too, so the error is logged once for the address.
SpritePtr SpriteLibrary::LoadDrawn(const std::string& address, const ArtTable::Picture& picture) {
    const std::string file = ArtTable::kFolder + picture.file;
    std::string sheet, name;
    SplitAddress(address, sheet, name);
    if (name.empty()) name = FileName(address);
    std::optional<std::string> text = source_ ? source_(file) : std::nullopt;
    std::optional<Vector2> size = text ? ArtTable::SvgSize(*text) : std::nullopt;
    if (!size) {
        Log::Error("Picture " + file + " for " + address +
                   (text ? " has no size on its svg element" : " is missing") + ": a placeholder shows");
        return Placeholder(address, name);
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->address = address;
    sprite->texture = file;
    sprite->size = *size;
    sprite->pivot = picture.pivot;
    sprite->pixelsPerUnit = picture.pixelsPerUnit;
    sprite->border = picture.border;
    return sprite;
}

SpritePtr SpriteLibrary::LoadPicture(const std::string& address) {
    std::optional<std::string> bytes = source_ ? source_(address) : std::nullopt;
    if (!bytes) return IsPlaceholder(address) ? Placeholder(address, FileName(address)) : nullptr;
    std::optional<Vector2> size = PngSize(*bytes);
    if (!size) {
        Log::Error("Picture " + address + " is not a readable PNG file");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = FileName(address);
    sprite->address = address;
    sprite->texture = address;
    sprite->size = *size;
    // source_ needs no test here, since the bytes above came from it. Missing or malformed
    // settings leave the defaults and the picture still loads.
    if (std::optional<std::string> meta = source_(address + ".json")) {
        const json settings = json::parse(*meta, nullptr, false);
        if (settings.is_object()) {
            sprite->pixelsPerUnit = Number(settings, "pixelsPerUnit", 100);
            sprite->pivot = {Number(settings, "pivotX", 0.5f), Number(settings, "pivotY", 0.5f)};
        } else {
            Log::Error("Picture settings " + address + ".json are malformed");
        }
    }
    // Zero or a negative number becomes 100, the same value WorldSize would use in its place.
    if (!(sprite->pixelsPerUnit > 0)) sprite->pixelsPerUnit = 100;
    return sprite;
}

SpritePtr SpriteLibrary::LoadFromSheet(const std::string& address, const std::string& sheet,
                                       const std::string& name) {
    std::optional<std::string> meta = source_ ? source_(sheet + ".json") : std::nullopt;
    if (!meta) return IsPlaceholder(address) ? Placeholder(address, name) : nullptr;
    const json root = json::parse(*meta, nullptr, false);
    // The test for the key must come before the lookup: on a const JSON object, operator[]
    // requires that the key exists. The loop below checks "name" for the same reason.
    if (!root.is_object() || !root.contains("sprites") || !root["sprites"].is_array()) {
        Log::Error("Sprite sheet " + sheet + ".json is malformed");
        return nullptr;
    }
    for (const auto& entry : root["sprites"]) {
        // The first entry with the name wins; entries of the wrong shape are passed over without
        // spoiling the sheet.
        if (!entry.is_object() || !entry.contains("name") || entry["name"] != name) continue;
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->address = address;
        sprite->texture = sheet;
        sprite->rectPosition = {Number(entry, "x", 0), Number(entry, "y", 0)};
        sprite->size = {Number(entry, "width", 0), Number(entry, "height", 0)};
        sprite->pivot = {Number(entry, "pivotX", 0.5f), Number(entry, "pivotY", 0.5f)};
        sprite->pixelsPerUnit = Number(root, "pixelsPerUnit", 100);
        if (!(sprite->pixelsPerUnit > 0)) sprite->pixelsPerUnit = 100;
        // A width or height that is missing or not a number was read as 0 and ends here, so a
        // sheet sprite always covers some area.
        if (!(sprite->size.x > 0) || !(sprite->size.y > 0)) {
            Log::Error("Sprite " + address + " has no size in its sheet");
            return nullptr;
        }
        return sprite;
    }
    return IsPlaceholder(address) ? Placeholder(address, name) : nullptr;
}

SpritePtr SpriteLibrary::Load(const std::string& address) {
    // The cache is asked before the address is parsed, so a registered sprite is found even under
    // an address that SplitAddress would refuse.
    if (auto it = sprites_.find(address); it != sprites_.end()) return it->second;
    std::string sheet, name;
    if (!SplitAddress(address, sheet, name)) return nullptr;
    SpritePtr sprite;
    if (const ArtTable::Picture* picture = Art().Find(address))
        sprite = LoadDrawn(address, *picture);
    else
        sprite = name.empty() ? LoadPicture(address) : LoadFromSheet(address, sheet, name);
    // Misses are not remembered: an address that gave null is looked up again at the next call.
    if (sprite) sprites_[address] = sprite;
    return sprite;
}

void SpriteLibrary::LoadAsync(const std::string& address, Callback done, const Object* owner) {
    std::weak_ptr<const Object> life;
    if (owner) life = owner->weak_from_this();
    // Tells "no owner" from "owner gone", since an empty weak pointer also counts as expired. The
    // callback tests life before it touches the raw owner pointer, and that order must stay.
    const bool bound = owner != nullptr;
    // Read now (the content is local), delivered after this frame like a real asynchronous load.
    SpritePtr sprite = Load(address);
    MainThreadDispatcher::Instance().PostAfterFrame(
        MainThreadDispatcher::CurrentFrame(), [sprite, done = std::move(done), life, owner, bound] {
            // An owner on its way out (marked for destruction) gets nothing either.
            if (bound && (life.expired() || owner->IsDestroyed() || owner->IsMarkedForDestroy())) return;
            // The sprite may be null here, as Load gives none for a miss.
            if (done) done(sprite);
        });
}

// Replaces what the address gave before, though holders of the old sprite keep it. A null sprite
// is ignored, so this cannot remove an entry.
void SpriteLibrary::Register(const std::string& address, SpritePtr sprite) {
    if (sprite) sprites_[address] = std::move(sprite);
}

} // namespace engine
