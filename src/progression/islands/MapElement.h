// One card of the island list (scene component): whether its island is reachable, locked and why, still
// downloading, or an event island counting down, the marker on the island the player is on, the red dot
// that invites the player back, and the Go button that travels there.
#pragma once

#include "data/records/sheets/MapEventData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace engine

namespace game {

class MapElement : public engine::Component {
public:
    static constexpr float ARROW_SECONDS = 5.0f;
    static constexpr const char* ARROW_ANIMATION = "ArrowIdleUI";
    // Islands whose content ships with the game.
    static constexpr int32_t LAST_BUILT_IN_ISLAND = 2;
    // The island that stays locked until Franklin joins.
    static constexpr int32_t FRANKLIN_ISLAND = 5;
    // The event island whose stored end the list keeps up to date.
    static constexpr int32_t EVENT_ISLAND = 10;
    // How long a building rests before its red dot lights again.
    static constexpr int64_t CLAIM_SECONDS = 21600;
    static constexpr float LOCKED_GREY = 0.6f;
    static constexpr float DOWNLOADING_GREY = 142.0f / 255.0f;
    static constexpr const char* BUNDLE_PREF_PREFIX = "Bundle_Map_";
    static constexpr const char* BUNDLE_TAG_PREFIX = "Map_";
    static constexpr const char* ENTER_PREF_PREFIX = "enter_island_";
    static constexpr const char* COLLECT_PREF_SUFFIX = "TimeStampCollect";
    static constexpr const char* UNLOCK_PREF_SUFFIX = "Unlock";
    static constexpr const char* SCENE_PREFIX = "MAP_";
    static constexpr const char* ADS_SOURCE = "popup_map";

    // Scene data.
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textTime; // the event countdown
    engine::WeakRef<engine::GameObject> herePanel;
    engine::WeakRef<engine::Image> bg;
    engine::WeakRef<engine::Image> icon;
    int32_t mapId = 0;      // set by the author
    std::string buildingID; // the island's production building; may be empty
    engine::WeakRef<engine::Text> textUnlock;
    engine::WeakRef<engine::GameObject> arrow;           // with its animation player
    engine::WeakRef<engine::GameObject> notiHiddenQuest; // the red dot, optional

    bool IsAssetDownloaded = false;
    bool IsMapEvent = false;
    MapEventData mapEventData;
    double timeStart = 0; // Unix seconds, 00:00 UTC of the row's dates
    double timeEnd = 0;

    MapElement();

    // Travels to the island: saves, switches the current island and loads its scene behind the ad gate.
    void OnClickGo();
    // Shows the arrow with its idle animation and hides it ARROW_SECONDS later; a new call restarts the wait.
    void ShowArrow();
    void HideArrow();
    bool IsMapUnlocked();
    // The card as reachable: white, the marker or a live Go button, an event island's countdown.
    void UnlockElement();
    // The island's building was collected once and not during the last six hours.
    bool CanClaim() const;

    // The Go button: the first button among the card's children.
    engine::Button* GoButton() const;
    // Whether the card has been set up (it is, before it is first shown).
    bool IsCreated() const { return created_; }
    // Whether the Go button takes taps (a travel under way switches every card's off).
    void SetInteractable(bool on);

    void Awake() override;
    void OnEnable() override;
    // A card waiting for its content also turns white when a download it did not start brings it.
    void Update() override;
    // A card that goes inactive stops its countdown and drops its arrow.
    void OnDisable() override;

    // What stands between the tap and the island's scene.
    enum class AdStep { None, RemoveAdOffer, Interstitial };
    // By default the remove-ads controller's answer: no full-screen ad due, the offer first, or the ad.
    static AdStep DueAdStep();
    using AdStepSource = std::function<AdStep()>;
    static void SetAdStepSource(AdStepSource source) { adStepSource_ = std::move(source); }

    // What the travel calls on its way out; tests and tools replace it. By default the scene controller's
    // remote-content load.
    using SceneLoad = std::function<void(const std::string& sceneName)>;
    static void SetSceneLoad(SceneLoad load) { sceneLoad_ = std::move(load); }

private:
    void Create();
    void Refresh();
    void RefreshNoti();
    void SetGroup(float alpha, bool interactable);
    void Tint(float grey);
    engine::Routine Countdown(int64_t end);
    static void LoadIsland(int32_t id);

    bool created_ = false;
    bool waitingForContent_ = false;
    engine::RoutineHandle countdown_;
    static inline SceneLoad sceneLoad_;
    static inline AdStepSource adStepSource_;
};

} // namespace game
