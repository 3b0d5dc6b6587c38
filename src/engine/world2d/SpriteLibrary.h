// Sprites by content address, shared by everything that shows them, loaded at once or on a later frame.
// Per-engine service: created on first use, destroyed with the engine.
//
// Addresses: "Icons/b_01.png" is a whole picture (the PNG under the content folder, its pixel size read
// from the file; an optional "Icons/b_01.png.json" gives {"pixelsPerUnit": 100, "pivotX": 0.5,
// "pivotY": 0.5}). "Map_1_Foreground.png[1-2_0]" is the sprite named "1-2_0" of a sheet, listed in
// "Map_1_Foreground.png.json": {"pixelsPerUnit": 100, "sprites": [{"name": "1-2_0", "x": 0, "y": 0,
// "width": 64, "height": 64, "pivotX": 0.5, "pivotY": 0}]}. Art the project does not have yet is listed
// in "Sprites/placeholders.json", a list of addresses (an entry ending in "*" covers every address that
// starts with the rest); such an address gives a generated placeholder sprite (no texture).
//
// Drawn art comes first: an address that the art table ("Art/art.json", see ArtTable) draws, itself or
// through an alias, gives a sprite whose texture is the SVG file, as large as the document says.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/world2d/ArtTable.h"
#include "engine/world2d/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

class SpriteLibrary final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    // Reads a content file's bytes by its path under the content folder; the shipped resources by default.
    using FileSource = std::function<std::optional<std::string>(const std::string& path)>;
    using Callback = std::function<void(SpritePtr)>;

    SpriteLibrary();
    static SpriteLibrary& Current();

    // The sprite at `address`, or none when the content has no such picture (nothing is logged: what a
    // miss means is the caller's business). The same address gives the same sprite.
    SpritePtr Load(const std::string& address);
    // Delivers the result on a later frame, never inside this call. With an `owner`, nothing is
    // delivered once the owner has been destroyed or marked for destruction.
    void LoadAsync(const std::string& address, Callback done, const Object* owner = nullptr);

    // A sprite known without content (tests, generated pictures).
    void Register(const std::string& address, SpritePtr sprite);
    void SetFileSource(FileSource source);

    // Splits "sheet.png[name]" into the sheet and the name; a plain address gives an empty name. False
    // for a malformed address ("a.png[", "[x]", "a.png[]").
    static bool SplitAddress(std::string_view address, std::string& sheet, std::string& name);
    // Width and height of a PNG from its header; none for anything else.
    static std::optional<Vector2> PngSize(std::string_view bytes);

    // The art table of the content (empty when it is missing or broken; the error is logged once).
    const ArtTable& Art();

private:
    SpritePtr LoadPicture(const std::string& address);
    SpritePtr LoadDrawn(const std::string& address, const ArtTable::Picture& picture);
    SpritePtr LoadFromSheet(const std::string& address, const std::string& sheet, const std::string& name);
    bool IsPlaceholder(const std::string& address);
    SpritePtr Placeholder(const std::string& address, const std::string& name) const;

    std::map<std::string, SpritePtr, std::less<>> sprites_;
    std::optional<std::vector<std::string>> placeholders_;
    std::optional<ArtTable> art_;
    FileSource source_;
};

} // namespace engine
