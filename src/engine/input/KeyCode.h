// The keys the game reads (developer shortcuts, the platform's back key, the client sample's letters).
#pragma once

namespace engine {

enum class KeyCode { Return, Escape, Space, S, C, E, Backspace };

} // namespace engine
