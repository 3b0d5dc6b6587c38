// Player preferences under their fixed keys.
#include "data/save/PlayerPrefController.h"

#include "engine/base/Random.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>

namespace game {

namespace {
using engine::PlayerPrefs;
// The fallback covers only a key that has no stored value and is not written back, so a getter's
// default can change between versions for players who never set it.
int32_t Int(const char* key, int32_t fallback) {
    return PlayerPrefs::GetInt(key, fallback);
}
void SetInt(const char* key, int32_t value) {
    PlayerPrefs::SetInt(key, value);
}
// Only a stored 1 reads as true; 0, 2 or -1 read as false. The fallback goes through the same
// comparison: true becomes 1, and 1 == 1 gives true again.
bool Bool(const char* key, bool fallback) {
    return PlayerPrefs::GetInt(key, fallback ? 1 : 0) == 1;
}
void SetBool(const char* key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}
std::string Str(const char* key, const char* fallback) {
    return PlayerPrefs::GetString(key, fallback);
}
void SetStr(const char* key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
}
} // namespace

// Reads 0 only until OnGameStart has run, which stores 1.
int32_t PlayerPrefController::CurrentMap() {
    return Int("CurrentMap", 0);
}
void PlayerPrefController::SetCurrentMap(int32_t v) {
    SetInt("CurrentMap", v);
}
// The fallback shows only before the first OnGameStart, which stores a generated name when the key
// is absent.
std::string PlayerPrefController::PlayerName() {
    return Str("PlayerName", "Survivor");
}
// Stores the text as given; a '|' in it stays until the next OnGameStart strips it.
void PlayerPrefController::SetPlayerName(const std::string& v) {
    SetStr("PlayerName", v);
}
bool PlayerPrefController::SkipTutorial() {
    return Bool("SkipTutorial", false);
}
void PlayerPrefController::SetSkipTutorial(bool v) {
    SetBool("SkipTutorial", v);
}
int32_t PlayerPrefController::PushNotiTimestamp() {
    return Int("PushNotiTimestamp", 0);
}
void PlayerPrefController::SetPushNotiTimestamp(int32_t v) {
    SetInt("PushNotiTimestamp", v);
}
// The key differs from the method's name. Changing it would drop the language already stored on a
// device; an empty string means none was stored.
std::string PlayerPrefController::CurrentLanguage() {
    return Str("Language", "");
}
void PlayerPrefController::SetCurrentLanguage(const std::string& v) {
    SetStr("Language", v);
}
bool PlayerPrefController::Notification() {
    return Bool("Notification", true);
}
void PlayerPrefController::SetNotification(bool v) {
    SetBool("Notification", v);
}
// With nothing stored this gives 999, so the first OnGameStart stores 1000 and the next one 1001,
// unless a setter call restarts the count.
int32_t PlayerPrefController::SessionSinceLastSupply() {
    return Int("SessionSinceLastSupply", 999);
}
void PlayerPrefController::SetSessionSinceLastSupply(int32_t v) {
    SetInt("SessionSinceLastSupply", v);
}
int32_t PlayerPrefController::SupplyPurchaseToday() {
    return Int("SupplyPurchaseToday", 0);
}
void PlayerPrefController::SetSupplyPurchaseToday(int32_t v) {
    SetInt("SupplyPurchaseToday", v);
}
std::string PlayerPrefController::DemandIAP() {
    return Str("DemandIAP", "default");
}
void PlayerPrefController::SetDemandIAP(const std::string& v) {
    SetStr("DemandIAP", v);
}
int32_t PlayerPrefController::AvatarIndex() {
    return Int("avatar_index", 1);
}
void PlayerPrefController::SetAvatarIndex(int32_t v) {
    SetInt("avatar_index", v);
}
int32_t PlayerPrefController::FirstIAPTimestamp() {
    return Int("first_iap", 0);
}
void PlayerPrefController::SetFirstIAPTimestamp(int32_t v) {
    SetInt("first_iap", v);
}
int32_t PlayerPrefController::LogLevelTimeStamp() {
    return Int("log_level_time_stamp", 0);
}
void PlayerPrefController::SetLogLevelTimeStamp(int32_t v) {
    SetInt("log_level_time_stamp", v);
}
std::string PlayerPrefController::FBUserID() {
    return Str("facebook_userID", "");
}
void PlayerPrefController::SetFBUserID(const std::string& v) {
    SetStr("facebook_userID", v);
}
// The flag is kept as text, "true" by default, so callers compare strings; the integer-based Bool
// helper does not fit this key.
std::string PlayerPrefController::IsFirstOrderSources() {
    return Str("is_first_order_source", "true");
}
void PlayerPrefController::SetIsFirstOrderSources(const std::string& v) {
    SetStr("is_first_order_source", v);
}
int32_t PlayerPrefController::CountAdsFull() {
    return Int("count_ads_full", 0);
}
void PlayerPrefController::SetCountAdsFull(int32_t v) {
    SetInt("count_ads_full", v);
}
// The fallback of -1 keeps "never stored" apart from a stored 0 or 1, which a bool would merge.
int32_t PlayerPrefController::isAcceptPrivacy() {
    return Int("is_accept_privacy", -1);
}
void PlayerPrefController::SetisAcceptPrivacy(int32_t v) {
    SetInt("is_accept_privacy", v);
}
int32_t PlayerPrefController::isLoginNotiActive() {
    return Int("is_login_noti_active", 1);
}
void PlayerPrefController::SetisLoginNotiActive(int32_t v) {
    SetInt("is_login_noti_active", v);
}
int32_t PlayerPrefController::isLogUserProperties() {
    return Int("is_log_user_properties", 0);
}
void PlayerPrefController::SetisLogUserProperties(int32_t v) {
    SetInt("is_log_user_properties", v);
}
int32_t PlayerPrefController::isPreorderUser() {
    return Int("is_preorder_user", 0);
}
void PlayerPrefController::SetisPreorderUser(int32_t v) {
    SetInt("is_preorder_user", v);
}
int32_t PlayerPrefController::TimesPlayedPerDay() {
    return Int("times_played_per_day", 0);
}
void PlayerPrefController::SetTimesPlayedPerDay(int32_t v) {
    SetInt("times_played_per_day", v);
}
int32_t PlayerPrefController::AdsTimesPlayedPerDay() {
    return Int("ads_times_played_per_day", 0);
}
void PlayerPrefController::SetAdsTimesPlayedPerDay(int32_t v) {
    SetInt("ads_times_played_per_day", v);
}

// Not idempotent: each call adds one to the session count and resets the current map and the
// demand value, so call it once per start.
void PlayerPrefController::OnGameStart() {
    // Tests the key, not the text, because PlayerName would answer "Survivor" for an absent key; a
    // player who chose that very name keeps it.
    if (!PlayerPrefs::HasKey("PlayerName")) {
        // A whole number between one billion and ten billion: wider than 32 bits, so drawn in two parts.
        auto& rng = engine::Random::Instance();
        // Starting at 1 keeps the leading digit from being zero, so the number has ten digits.
        const int64_t billions = rng.RangeInclusive(1, 9);
        const int64_t rest = rng.Range(0, 1000000000);
        // The product needs the 64-bit operands. Draws of 3 and 42 give 3000000042, stored as
        // "Player3000000042".
        SetPlayerName("Player" + std::to_string(billions * 1000000000 + rest));
    }
    // Read back from the preferences, so names stored in earlier runs are cleaned as well as one
    // just generated.
    std::string name = PlayerName();
    // Removes every bar: "A|b|" becomes "Ab". A name made only of bars ends up empty and is stored
    // that way.
    std::erase(name, '|');
    SetPlayerName(name);
    SetSessionSinceLastSupply(SessionSinceLastSupply() + 1);
    // Overwrites whatever the last run stored, so the current map does not carry over between
    // starts.
    SetCurrentMap(1);
    SetDemandIAP("default");
}

} // namespace game
