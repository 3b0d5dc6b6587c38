// The language popup: one toggle per locale of the localisation tables; OK applies the choice. Popup: one
// lazily made instance per scene, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "ui/framework/BasePopup.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class LanguagePanel : public BasePopup<LanguagePanel> {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> popup;
    // The first child of toggles[i] carries the toggle of languages[i].
    std::vector<engine::WeakRef<engine::GameObject>> toggles;
    std::vector<std::string> languages; // locale names, such as "English (en)"
    // Locale name to its toggle; filled when the popup is made.
    std::map<std::string, engine::WeakRef<engine::Toggle>> items;
    std::string currentLanguage; // the choice in the popup, applied by OK

    void Initialize() override;
    void Show();
    // The stored language, else the selected locale's name.
    static std::string GetCurrentLanguageCode();
    // Exactly the toggle of currentLanguage on.
    void InitPanel();
    void OnClickChangeLanguage(const std::string& language);
    // Selects, stores and announces the chosen locale; a locale that is not available changes nothing.
    void OnClickOK();
    void OnClickClose();
};

} // namespace game
