// The "LOADING" overlay scene shown during island changes.
#pragma once

namespace game {

void RegisterLoadingScene();

} // namespace game
