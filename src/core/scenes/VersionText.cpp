// The version text of the splash screen.
#include "core/scenes/VersionText.h"

#include "core/clock/BuildVersion.h"
#include "core/container/ManagerContainer.h"
#include "core/player/PlayerClassifyController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"

namespace game {

// Puts the shipped version on the Text component of the same object, then rewrites it with "t" and
// the classify level after one second of real time. A missing Text or an unreadable version ends
// the routine early.
void VersionText::Start() {
    StartCoroutine(Show());
}

engine::Routine VersionText::Show() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (text == nullptr) co_return;
    std::string error;
    const auto version = BuildVersion::Shipped(&error);
    if (!version) {
        engine::Log::Error("VersionText: build_version cannot be read " + error);
        co_return;
    }
    text->text = version->version;
    co_await engine::WaitSecondsRealtime{1};
    // Looked up only after the wait; when the manager is not found, the plain version stays on
    // display.
    auto* segments = ManagerContainer::FindManager<PlayerClassifyController>();
    if (segments == nullptr) co_return;
    text->text = version->version + "t" + std::to_string(segments->GetPlayerClassifyLevel());
}

} // namespace game
