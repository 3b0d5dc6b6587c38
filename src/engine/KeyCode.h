// The keys the game reads (developer shortcuts and the platform's back key).
#pragma once

namespace engine {

enum class KeyCode { Return, Escape, Space };

} // namespace engine
