// Translation tables per locale, the available and the selected locale, and a change notice.
//
// Content layout: "Localization/Locales.json" lists the locales in order and names the default,
//     {"default": "en", "locales": [{"code": "en", "name": "English (en)"}, ...]}
// and "Localization/<code>/<table>.json" holds one table as a flat object of key to text. Tables are read
// from the content folder when first used.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

struct Locale {
    std::string code;
    std::string name;

    bool operator==(const Locale&) const = default;
};

class Localization {
public:
    static constexpr const char* kStringTable = "string_table_collection";

    // A look-up that completes on a later frame (through the main-thread dispatcher).
    class Request {
    public:
        bool IsDone() const { return done_; }
        // The text, or none when the entry is missing; meaningful once done.
        const std::optional<std::string>& Result() const { return result_; }
        // Runs at completion, or at once when already done.
        void OnCompleted(std::function<void(const std::optional<std::string>&)> callback);

    private:
        friend class Localization;
        bool done_ = false;
        std::optional<std::string> result_;
        std::vector<std::function<void(const std::optional<std::string>&)>> callbacks_;
    };

    static std::vector<Locale> AvailableLocales();
    // The locale the content names as default; the first listed when it names none that exists.
    static std::optional<Locale> DefaultLocale();
    // The default until one is selected.
    static std::optional<Locale> SelectedLocale();
    // False (and nothing changes) for a locale that is not available. The notice is raised only when
    // the selection actually changes.
    static bool SelectLocale(std::string_view code);
    static bool SelectLocaleByName(std::string_view name);
    static Event<>& SelectedLocaleChanged();

    // The entry in the selected locale; none when the table or the entry is missing.
    static std::optional<std::string> Lookup(std::string_view table, std::string_view key);
    static std::optional<std::string> Lookup(std::string_view key) { return Lookup(kStringTable, key); }
    // The same look-up, answered on a later frame in the locale selected now.
    static std::shared_ptr<Request> LookupAsync(std::string_view table, std::string_view key);

    // Forgets the locales, the tables and the selection; the next use reads the content again.
    static void Reload();
};

} // namespace engine
