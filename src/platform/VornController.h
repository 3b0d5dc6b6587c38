// The game's doorway into the game-services client and the server clock.
#pragma once

#include "core/clock/ServerClock.h"
#include "core/container/SceneService.h"
#include "data/save/LevelTracker.h"
#include "engine/base/Event.h"
#include "engine/net/HttpRequestHandle.h"
#include "engine/serial/JsonRecord.h"
#include "gameservices/analytics/TaskQuestStatus.h"
#include "gameservices/user/PropertyPreset.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// It is the game clock's server clock and the saved data's level tracker while it lives.
class VornController : public SceneService<VornController>, public ServerClock, public LevelTracker {
public:
    static constexpr const char* SERVER_TIME_PATH = "/getUTCTime";
    // The server clock gives up after this long, so a hung request never holds the splash for ever.
    static constexpr int SERVER_TIME_TIMEOUT_SECONDS = 10;

    // The full address of the server clock. Empty: the embedded clock, which answers from the system's
    // UTC time on the next frame so the game plays offline.
    static std::string SERVER_TIME_URL();
    static void SetServerTimeUrl(std::string url);

    // Exactly one callback runs per call (none when the matching one is missing, or when this bridge
    // is destroyed before the reply).
    void GetServerTime(std::function<void(int32_t)> successCallback,
                       std::function<void(const std::string&)> errorCallback) override;

    // ---- Analytics forwarding: levels are sent as decimal text, the player segment is the user type ----
    // The player level (a new player's before the saved state is loaded).
    static int32_t PlayerLevel();
    // The player segment as decimal text; "0" (a new player) before the managers exist.
    static std::string UserType();
    void TrackLevel() override;
    void TrackTask(const std::string& taskName, Vorn::TaskQuestStatus status);
    void AdImpressionLog(int32_t targetLevel, const std::string& adPlatform, const std::string& adSource,
                         const std::string& adType, double value, const std::string& group,
                         const std::string& userType);
    void AdsLogReward(int32_t targetLevel, const std::string& adWhere, const std::string& group,
                      const std::string& userType);
    void AdsLogInterstitial(int32_t targetLevel, const std::string& adWhere, const std::string& group,
                            const std::string& userType);
    void LogResourceSpend(int32_t targetLevel, const std::string& currency, const std::string& sourceDetail,
                          int32_t amount);
    void LogResourceEarn(int32_t targetLevel, const std::string& currency, const std::string& sourceDetail,
                         int32_t amount, const std::string& subGroup);
    void LogAdViewed(const std::string& source);
    void LogIAPProgress(const std::string& orderId, const std::string& productName, int64_t status);
    void LogSpendGem(int32_t mapId, const std::string& source, int64_t value);
    void LogEarnGem(int32_t mapId, const std::string& source, int64_t value);
    void LogSpendEnergy(int32_t mapId, const std::string& source, int64_t value);
    void LogEarnEnergy(int32_t mapId, const std::string& source, int64_t value);
    void LogSpendCoin(const std::string& source, int64_t value);
    // Logs "test_event" whatever the name.
    void LogCustomEvent(const std::string& eventName, const std::string& source, int64_t value);

    // The language code of a locale name such as "English (en)"; a name without "(" whole.
    static std::string LangFromLocaleName(const std::string& localeName);
    // The language code of the selected locale.
    static std::string GetLang();
    // The nine profile properties in one call.
    void SetUserProperties();
    // One profile property.
    void SetUserProperties(Vorn::PropertyPreset preset, const std::string& value);

    // Where the last push-messaging token reported to the back end is kept.
    static constexpr const char* FCM_TOKEN_KEY = "FCM_Token";
    // Asks the cloud suite for the current push token; a token not reported before goes as the
    // "fcmToken" property. Failures are logged only.
    void SetFCMToken();

    // Redeems a gift code: the gift is read as a T (the game's pack record) for successCallback; every
    // failure, a gift that does not read among them, is logged and goes to errorCallback.
    template <class T>
    void RedeemGiftCode(const std::string& giftCode, std::function<void(const T&)> successCallback,
                        std::function<void(const std::string&)> errorCallback) {
        RedeemGiftText(
            giftCode,
            [successCallback, errorCallback](const std::string& gift) {
                std::string fault;
                const std::optional<T> pack = engine::JsonRecord::FromJson<T>(gift, &fault);
                if (!pack) {
                    GiftFailed("the gift does not read as a pack: " + fault, errorCallback);
                    return;
                }
                if (successCallback) successCallback(*pack);
            },
            errorCallback);
    }

    void Start() override;

    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    void RedeemGiftText(const std::string& giftCode, std::function<void(const std::string&)> onGift,
                        std::function<void(const std::string&)> errorCallback);
    static void GiftFailed(const std::string& message, const std::function<void(const std::string&)>& error);
    engine::Event<const std::string&>::Token sceneSubscription_{};
    bool sceneSubscribed_ = false;

    void HandleTimeReply(const std::string& body, const std::function<void(int32_t)>& success,
                         const std::function<void(const std::string&)>& error);
    std::vector<engine::HttpRequestHandle> pending_;
};

} // namespace game
