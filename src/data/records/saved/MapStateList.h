// The islands loaded in memory (GameData.maps): held by pointer, always written as an empty array.
#pragma once

#include "data/records/saved/MapState.h"
#include "engine/serial/JsonRecord.h"

#include <memory>
#include <vector>

namespace game {

// Each island has its own file, so the player record never carries them. Islands are held by shared
// pointer: the current-island pointer stays valid while other islands are loaded, dropped or appended.
struct MapStateList : std::vector<std::shared_ptr<MapState>> {
    using std::vector<std::shared_ptr<MapState>>::vector;

    // The first loaded island with the id; none when it is not loaded.
    std::shared_ptr<MapState> Find(int mapId) const {
        for (const auto& map : *this) {
            if (map && map->id == mapId) return map;
        }
        return nullptr;
    }
    // Drops every island with the id, and any empty entry.
    void Drop(int mapId) {
        std::erase_if(*this, [mapId](const std::shared_ptr<MapState>& m) { return !m || m->id == mapId; });
    }
};

} // namespace game

namespace engine {

template <> struct JsonCodec<game::MapStateList> {
    static void Write(JsonWriter& w, const game::MapStateList&) { WriteZero(w); }
    static void WriteZero(JsonWriter& w) {
        w.StartArray();
        w.EndArray();
    }
    static bool Scalar(JsonSaxReader& reader, void*, const JsonScalar& value) {
        if (value.kind == JsonScalar::Kind::Null) return true;
        return reader.TypeError("an array", value.KindName());
    }
    // Islands found in a player record are dropped unread: islands come only from their own files.
    static constexpr JsonContainerOps skip{false, nullptr, 0, nullptr, 0, 0};
    static bool StartArray(JsonSaxReader& reader, void*) { return reader.PushContainer(&skip, nullptr); }
    static constexpr JsonValueOps ops{"an array", &Scalar, nullptr, &StartArray};
};

} // namespace engine
