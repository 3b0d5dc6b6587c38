// The kinds of the "find" navigator that need more than the world: map objects, quests, islands and the
// panels where things are obtained all stand above it, so the navigator over them fills this in (the
// island's builder sets it on the map manager).
#pragma once

#include <string>

namespace game {

class MapManager;

class ISourceNavigator {
public:
    virtual ~ISourceNavigator() = default;

    // As MapManager::FindSource answers, for an id of any kind but a bridge.
    virtual bool FindSource(const MapManager& map, const std::string& id) = 0;
};

} // namespace game
