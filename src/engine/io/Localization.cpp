// Translation tables per locale, the available and the selected locale, and a change notice.
#include "engine/io/Localization.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/MainThreadDispatcher.h"

namespace engine {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// Answers text look-ups for the locale in use from one process-wide state that fills itself on
// demand. A look-up goes through LoadLocales, which reads the locale list once, then InUse picks
// the locale and TableFor reads or reuses that locale's table. Selecting a locale changes which
// tables later look-ups use and raises the notice, while Reload empties the state so the next use
// starts over. An asynchronous look-up fixes its locale when asked and does the table work in a
// dispatcher callback. No lock guards the state, so its users must stay on the thread that runs
// the dispatcher.
struct State {
    bool loaded = false;
    std::vector<Locale> locales;
    std::optional<Locale> defaultLocale;
    std::optional<Locale> selected;
    std::map<std::string, std::optional<Table>, std::less<>> tables; // "<code>/<table>"
    Event<> changed;
};

State& TheState() {
    static State state;
    return state;
}

// Locale codes and table names become parts of a content path, so each must be one plain
// component: "en" passes, while "a/b", ".." and an empty name are refused.
bool SafeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

void LoadLocales(State& state) {
    if (state.loaded) return;
    // Set before reading, so a missing or malformed list is reported once and then counts as
    // loaded with no locales, until Reload.
    state.loaded = true;
    auto text = Resources::LoadText("Localization/Locales.json");
    if (!text) {
        Log::Warning("No locales: content Localization/Locales.json is missing");
        return;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the check below
    // catches.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Localization/Locales.json is not a JSON object");
        return;
    }
    if (auto it = doc.find("locales"); it != doc.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.value("code", nlohmann::json()).is_string()) continue;
            Locale locale{entry["code"].get<std::string>(), entry.value("name", std::string())};
            if (!SafeName(locale.code)) {
                Log::Error("Locale code not usable as a folder name: " + locale.code);
                continue;
            }
            if (locale.name.empty()) locale.name = locale.code;
            state.locales.push_back(std::move(locale));
        }
    }
    std::string wanted = doc.value("default", std::string());
    for (const auto& locale : state.locales)
        if (locale.code == wanted) state.defaultLocale = locale;
    // A default that matches no accepted locale falls back to list order: with "fr" wanted and en,
    // de listed, en is used.
    if (!state.defaultLocale && !state.locales.empty()) state.defaultLocale = state.locales.front();
}

// Null when the name is refused or the table could not be read. A returned pointer holds until
// Reload, because adding to a std::map does not move its existing entries.
const Table* TableFor(State& state, const Locale& locale, std::string_view table) {
    if (!SafeName(table)) return nullptr;
    std::string id = locale.code + "/" + std::string(table);
    auto it = state.tables.find(id);
    if (it == state.tables.end()) {
        std::optional<Table> loaded;
        if (auto text = Resources::LoadText("Localization/" + id + ".json")) {
            auto doc = nlohmann::json::parse(*text, nullptr, false);
            if (doc.is_object()) {
                loaded.emplace();
                for (auto& [key, value] : doc.items())
                    if (value.is_string()) loaded->emplace(key, value.get<std::string>());
            } else {
                Log::Error("Translation table " + id + " is not a JSON object");
            }
        }
        // A failure is stored too, as an empty optional, so a missing or malformed table is tried
        // once and not at each look-up. For locale en and table menu the id is "en/menu".
        it = state.tables.emplace(id, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::optional<std::string> LookupIn(State& state, const std::optional<Locale>& locale, std::string_view table,
                                    std::string_view key) {
    if (!locale) return std::nullopt;
    const Table* entries = TableFor(state, *locale, table);
    if (!entries) return std::nullopt;
    auto it = entries->find(key);
    if (it == entries->end()) return std::nullopt;
    return it->second;
}

// The default until one is selected.
const std::optional<Locale>& InUse(const State& state) {
    return state.selected ? state.selected : state.defaultLocale;
}

bool Select(State& state, const Locale& locale) {
    // Taken before the change, so selecting the locale that already applies as the default stores
    // it but raises no notice.
    std::optional<Locale> before = InUse(state);
    state.selected = locale;
    // Raised after the selection is stored, so a handler that looks up a text gets it in the new
    // locale.
    if (before != locale) state.changed.Invoke();
    return true;
}

} // namespace

void Localization::Request::OnCompleted(std::function<void(const std::optional<std::string>&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(result_);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

std::vector<Locale> Localization::AvailableLocales() {
    State& state = TheState();
    LoadLocales(state);
    return state.locales;
}

std::optional<Locale> Localization::DefaultLocale() {
    State& state = TheState();
    LoadLocales(state);
    return state.defaultLocale;
}

std::optional<Locale> Localization::SelectedLocale() {
    State& state = TheState();
    LoadLocales(state);
    return InUse(state);
}

bool Localization::SelectLocale(std::string_view code) {
    State& state = TheState();
    LoadLocales(state);
    for (const auto& locale : state.locales)
        if (locale.code == code) return Select(state, locale);
    return false;
}

bool Localization::SelectLocaleByName(std::string_view name) {
    State& state = TheState();
    LoadLocales(state);
    for (const auto& locale : state.locales)
        if (locale.name == name) return Select(state, locale);
    return false;
}

Event<>& Localization::SelectedLocaleChanged() {
    return TheState().changed;
}

std::optional<std::string> Localization::Lookup(std::string_view table, std::string_view key) {
    State& state = TheState();
    LoadLocales(state);
    return LookupIn(state, InUse(state), table, key);
}

std::shared_ptr<Localization::Request> Localization::LookupAsync(std::string_view table,
                                                                 std::string_view key) {
    auto request = std::make_shared<Request>();
    // The locale is copied now, so a selection made before the callback runs does not alter the
    // answer. The table and key are copied as well, since the views may not outlive this call.
    std::optional<Locale> locale = SelectedLocale();
    MainThreadDispatcher::Instance().Post(
        [request, locale, table = std::string(table), key = std::string(key)] {
            request->result_ = LookupIn(TheState(), locale, table, key);
            // Set before the callbacks run, so one that calls OnCompleted on the same request is
            // answered at once instead of joining a list that has already been taken.
            request->done_ = true;
            auto callbacks = std::move(request->callbacks_);
            for (auto& callback : callbacks)
                callback(request->result_);
        });
    return request;
}

// Handlers stay subscribed and no notice is raised, even if the locale in use falls back to the
// default.
void Localization::Reload() {
    State& state = TheState();
    state.loaded = false;
    state.locales.clear();
    state.defaultLocale.reset();
    state.selected.reset();
    state.tables.clear();
}

} // namespace engine
