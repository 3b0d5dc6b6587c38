// Base of the data accessors.
#include "data/BaseDataWrapper.h"

namespace game {

void BaseDataWrapper::Initialize(GameData& data) {
    gameData = &data;
}

} // namespace game
