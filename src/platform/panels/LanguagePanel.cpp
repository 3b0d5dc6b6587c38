// The language popup.
#include "platform/panels/LanguagePanel.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/io/Localization.h"
#include "platform/VornController.h"

#include <algorithm>

namespace game {

// Maps locale names to their toggles, keeps the player's pick in currentLanguage and applies it
// only on OK. Initialize has to fill the map before InitPanel can mark a toggle. A tap through
// OnClickChangeLanguage moves the pick and the marks but stores nothing; OnClickOK checks the pick
// against the available locales, selects and stores it, then informs the message bus and the
// game-services bridge.
void LanguagePanel::Initialize() {
    // The lists are paired by index up to the shorter one: 5 toggles and 4 languages fill at most
    // 4 entries.
    const std::size_t count = std::min(toggles.size(), languages.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* holder = toggles[i].Get();
        engine::GameObject* first =
            holder != nullptr && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
        engine::Toggle* toggle = first != nullptr ? first->GetComponent<engine::Toggle>() : nullptr;
        if (toggle == nullptr) {
            engine::Log::Error("the language popup has no toggle for '" + languages[i] + "'");
            continue;
        }
        items[languages[i]] = toggle;
    }
}

void LanguagePanel::Show() {
    if (engine::GameObject* frame = popup.Get())
        OpenWith(frame);
    else
        gameObject()->SetActive(true);
    // Read afresh at each opening, so a pick that was closed without OK is forgotten.
    currentLanguage = GetCurrentLanguageCode();
    InitPanel();
}

std::string LanguagePanel::GetCurrentLanguageCode() {
    const std::string stored = PlayerPrefController::CurrentLanguage();
    if (!stored.empty()) return stored;
    const std::optional<engine::Locale> selected = engine::Localization::SelectedLocale();
    return selected ? selected->name : std::string();
}

void LanguagePanel::InitPanel() {
    for (const auto& [name, ref] : items)
        if (engine::Toggle* toggle = ref.Get()) toggle->SetIsOnWithoutNotify(name == currentLanguage);
}

void LanguagePanel::OnClickChangeLanguage(const std::string& language) {
    currentLanguage = language;
    InitPanel();
}

void LanguagePanel::OnClickOK() {
    std::string wanted = currentLanguage;
    // With neither a stored language nor a selected locale the pick is empty, and the default
    // locale takes its place.
    if (wanted.empty()) {
        const std::optional<engine::Locale> fallback = engine::Localization::DefaultLocale();
        wanted = fallback ? fallback->name : std::string();
    }
    const std::vector<engine::Locale> available = engine::Localization::AvailableLocales();
    const auto found =
        std::find_if(available.begin(), available.end(),
                     [&wanted](const engine::Locale& locale) { return locale.name == wanted; });
    if (found == available.end()) {
        engine::Log::Warning("the language '" + wanted + "' is not among the locales: nothing changes");
        OnClickClose();
        return;
    }
    // The locale is selected by its code but stored by its name, the form that the toggles' map
    // and InitPanel compare with.
    engine::Localization::SelectLocale(found->code);
    PlayerPrefController::SetCurrentLanguage(found->name);
    // Announced after the selection and the store, so a subscriber that reads either one gets the
    // new language.
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnChangeLanguage>());
    if (VornController* vorn = VornController::Instance())
        vorn->SetUserProperties(Vorn::PropertyPreset::lang, VornController::GetLang());
    OnClickClose();
}

void LanguagePanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
