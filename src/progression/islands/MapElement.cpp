// The island card: creation, lock and download states, the red dot, the event countdown and the travel.
#include "progression/islands/MapElement.h"

#include "core/bundles/AddressableController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/scenes/SceneController.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/save/DataController.h"
#include "data/save/PlatformCalls.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperMap.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/RemoveAdController.h"
#include "platform/FirebaseServiceController.h"
#include "progression/islands/MapPopup.h"
#include "ui/framework/seams/RemoveAdOffer.h"

namespace game {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

std::string Id(int32_t id) {
    return std::to_string(id);
}

int64_t Now() {
    return TimeManager::UnixTimeNow();
}

// The reference is resolved at each call, so a part that is unset or already destroyed is simply
// passed over. The two text helpers below work the same way.
void Show(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.Get()) live->SetActive(shown);
}

void ShowText(const engine::WeakRef<engine::Text>& text, bool shown) {
    if (engine::Text* live = text.Get()) live->gameObject()->SetActive(shown);
}

void SetText(const engine::WeakRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* live = text.Get()) live->text = value;
}

} // namespace

MapElement::MapElement() {
    // The name must match the string that ShowArrow hands to InvokeUnique; if only one of them
    // changes, the timed hiding no longer finds its method.
    RegisterMethod("HideArrow", [this] { HideArrow(); });
}

void MapElement::Awake() {
    Create();
}

void MapElement::OnEnable() {
    // Refresh reads the download flag, the event flag and the event dates that Create fills in, so
    // creation has to come first.
    if (!created_) Create();
    Refresh();
}

void MapElement::Update() {
    // The preference is read only while the card waits. UnlockElement clears the flag, so the
    // polling ends with the first success.
    if (waitingForContent_ && engine::PlayerPrefs::GetInt(BUNDLE_PREF_PREFIX + Id(mapId), 0) == 1)
        UnlockElement();
}

void MapElement::OnDisable() {
    // Nothing is lost by stopping: the next OnEnable goes through Refresh, and UnlockElement
    // starts a new countdown from the stored end.
    countdown_.Stop();
    countdown_ = {};
    HideArrow();
}

// ---- Creation ---------------------------------------------------------------------------------------

void MapElement::Create() {
    created_ = true;
    // Islands 1 and 2 count as downloaded without a look at the preferences; island 3 needs
    // "Bundle_Map_3" to be 1.
    IsAssetDownloaded = mapId == 1 || mapId == LAST_BUILT_IN_ISLAND ||
                        engine::PlayerPrefs::GetInt(BUNDLE_PREF_PREFIX + Id(mapId), 0) == 1;
    const MapEventData* row = ConfigWrapperMap::GetMapEventDataById(mapId);
    // An island without an event row is an ordinary one: IsMapEvent stays false, and the date
    // checks and the countdown are skipped for it.
    if (row == nullptr) return;
    mapEventData = *row;
    timeStart = Utils::ConvertToUnixTime(Utils::ToDateTime(row->timeStart, '/', ':', ','));
    timeEnd = Utils::ConvertToUnixTime(Utils::ToDateTime(row->timeEnd, '/', ':', ','));
    // Asked only for its repair of the event island's stored end.
    (void)DataWrapperMap::IsMapEventActive(EVENT_ISLAND);
    IsMapEvent = true;
    ShowText(textTime, false);
    // Read after the repair above, so the event island's card works with the corrected end.
    const int64_t personalEnd = DataWrapperMap::GetMapEventTimeEnd(mapId);
    const auto now = static_cast<double>(Now());
    // The island's data is reset only when the player had a run of their own (0 means none) and
    // both that run and the general event period are over. A run that ended while the event still
    // goes on keeps its data.
    if (personalEnd != 0 && personalEnd < Now() && timeEnd < now) {
        if (auto* data = ManagerContainer::FindManager<DataController>()) data->ResetDataMap(mapId);
    }
    SetGroup(1, true);
}

// ---- State ------------------------------------------------------------------------------------------

bool MapElement::IsMapUnlocked() {
    // The checks go from the table row through the previous island, the event dates and Franklin
    // to the level; the first that fails locks the island.
    const MapData* row = ConfigWrapperMap::GetMapDataById(mapId);
    if (row == nullptr) {
        engine::Log::Error("MapElement: island " + Id(mapId) +
                           " has no row in ConfigMapDatas; it stays locked");
        return false;
    }
    if (row->lockByPreviousMap) {
        // "Previous" goes by number: island 4 needs the final quest of island 3. If that row is
        // missing, the island stays locked.
        const MapData* previous = ConfigWrapperMap::GetMapDataById(mapId - 1);
        if (previous == nullptr || !DataWrapperQuest::IsQuestCompleted(previous->finalQuest)) return false;
    }
    if (IsMapEvent) {
        // One clock reading serves both periods. The event is open from timeStart itself and
        // closed at timeEnd itself, while the player's own end still counts as open in its last
        // second. A personal end of 0 means that no run has been stored.
        const int64_t now = Now();
        const int64_t personalEnd = DataWrapperMap::GetMapEventTimeEnd(mapId);
        if (timeStart > static_cast<double>(now) || timeEnd <= static_cast<double>(now) || personalEnd == 0 ||
            personalEnd < now || DataWrapperInfo::Level() < row->unlockLevel) {
            // Asking has an effect here: an event card that is not open turns fully transparent
            // and its picture's button goes dead. UnlockElement can bring both back.
            SetGroup(0, false);
            return false;
        }
    }
    if (mapId == FRANKLIN_ISLAND && !DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Franklin))
        return false;
    return DataWrapperInfo::Level() >= row->unlockLevel;
}

// Sorts the card into one of three looks: reachable, locked, or unlocked but without content. The
// locked case is tested before the download, so a locked island does not start fetching its
// bundle.
void MapElement::Refresh() {
    const bool unlocked = IsMapUnlocked();
    const bool current = PlayerPrefController::CurrentMap() == mapId;
    // Only the download branch sets this again. A flag left over on a card that is now locked
    // would let Update turn it reachable as soon as the bundle preference reads 1.
    waitingForContent_ = false;
    if (unlocked && IsAssetDownloaded) {
        UnlockElement();
        RefreshNoti();
    } else if (!unlocked) {
        Show(notiHiddenQuest, false);
        SetInteractable(false);
        Show(herePanel, false);
        ShowText(textUnlock, true);
        Tint(LOCKED_GREY);
        const MapData* row = ConfigWrapperMap::GetMapDataById(mapId);
        // A missing level is named first, with the level to reach. If the level is high enough,
        // something else holds the lock and the island's own text explains it, for example
        // "des_lock_map_5".
        if (row != nullptr && DataWrapperInfo::Level() < row->unlockLevel)
            SetText(textUnlock,
                    GameUtils::GetTranslateText("unlock_at_level", {std::to_string(row->unlockLevel)}));
        else
            SetText(textUnlock, GameUtils::GetTranslateText("des_lock_map_" + Id(mapId)));
    } else {
        Show(notiHiddenQuest, false);
        SetInteractable(false);
        Show(herePanel, current);
        ShowText(textUnlock, true);
        SetText(textUnlock, GameUtils::GetTranslateText("Downloading resources"));
        Tint(DOWNLOADING_GREY);
        // A download of the bundle already under way takes no second callback: Update watches for it too.
        waitingForContent_ = true;
        if (auto* bundles = AddressableController::Instance()) {
            // The download may finish after the card is destroyed, so the callback holds only a
            // weak reference.
            engine::WeakRef<MapElement> self(this);
            bundles->DownloadBundle(BUNDLE_TAG_PREFIX + Id(mapId), [self] {
                if (MapElement* card = self.Get()) card->UnlockElement();
            });
        }
    }
    SetText(textName, GameUtils::GetTranslateText("name_island_" + Id(mapId)));
}

void MapElement::RefreshNoti() {
    engine::GameObject* dot = notiHiddenQuest.Get();
    if (dot == nullptr) return;
    bool lit = false;
    const MapData* row = ConfigWrapperMap::GetMapDataById(mapId);
    if (row != nullptr && !row->lastHiddenQuest.empty()) {
        const auto entered =
            static_cast<int64_t>(engine::PlayerPrefs::GetFloat(ENTER_PREF_PREFIX + Id(mapId), 0));
        // Compares UTC day numbers, not a span of 24 hours: after a travel at 23:50 the dot may
        // light again at 00:10. An island never entered reads 0, which is day 0 and so never
        // today.
        const bool travelledToday = entered / SECONDS_PER_DAY == Now() / SECONDS_PER_DAY;
        // Calls the player back for hidden quests: the island's main line is finished and its last
        // hidden quest is still open.
        lit = !travelledToday && DataWrapperQuest::IsQuestCompleted(row->finalQuest) &&
              !DataWrapperQuest::IsQuestCompleted(row->lastHiddenQuest);
    }
    if (!lit) lit = CanClaim();
    dot->SetActive(lit);
}

// Reached from Refresh, from the download callback and from Update, so it sets the whole reachable
// look itself and relies on nothing Refresh did before. It does not test the lock.
void MapElement::UnlockElement() {
    const bool current = PlayerPrefController::CurrentMap() == mapId;
    // The island the player is on shows the marker in place of a live Go button.
    SetInteractable(!current);
    Show(herePanel, current);
    ShowText(textUnlock, false);
    Tint(1);
    // Kept on the card, so that a later Refresh goes straight to the reachable look.
    IsAssetDownloaded = true;
    waitingForContent_ = false;
    if (!IsMapEvent) return;
    const int64_t end = DataWrapperMap::GetMapEventTimeEnd(mapId);
    if (end == 0) return;
    // Counts whole days with the rest dropped: with timeActive at 7, an end 7 days and 23 hours
    // away still gets its countdown, and one 8 days away does not.
    if ((end - Now()) / SECONDS_PER_DAY > mapEventData.timeActive) return;
    // A second unlock would otherwise leave two routines writing to the same text.
    countdown_.Stop();
    // The download callback can reach a card that is switched off; its countdown then waits for
    // the next OnEnable.
    if (gameObject()->activeInHierarchy()) countdown_ = StartCoroutine(Countdown(end));
    SetGroup(1, true);
}

// Reads the clock once and then counts its own one-second waits. With 3 seconds left it shows 2, 1
// and 0 for a second each and then hides the text; an end already past hides it at once.
engine::Routine MapElement::Countdown(int64_t end) {
    ShowText(textTime, true);
    int64_t remaining = end - Now();
    while (remaining > 0) {
        --remaining;
        SetText(textTime, Utils::FormatTimeDay(static_cast<int>(remaining)));
        co_await engine::WaitSecondsRealtime{1};
    }
    ShowText(textTime, false);
}

bool MapElement::CanClaim() const {
    if (buildingID.empty()) return false;
    // A building with no stored collection reads 0, so the rest period has long passed and the
    // unlock flag alone decides. The limit is inclusive: 21600 seconds are enough, 21599 are not.
    const int64_t collected = engine::PlayerPrefs::GetInt(buildingID + COLLECT_PREF_SUFFIX, 0);
    return Now() - collected >= CLAIM_SECONDS &&
           engine::PlayerPrefs::GetInt(buildingID + UNLOCK_PREF_SUFFIX, 0) == 1;
}

// ---- Travel -----------------------------------------------------------------------------------------

void MapElement::OnClickGo() {
    // This is the stamp RefreshNoti reads to keep the dot's quest reason quiet for the rest of the
    // day.
    engine::PlayerPrefs::SetFloat(ENTER_PREF_PREFIX + Id(mapId), static_cast<float>(Now()));
    auto* data = ManagerContainer::FindManager<DataController>();
    // Saving comes before the switch below, while the current island is still the one being left.
    if (data != nullptr) data->CheckSaveData(true);
    platformcalls::PostData(false);
    // All cards go dead, since a second tap during the offer or the ad would start another travel.
    // This card is switched off separately as well, so it need not be in the list.
    if (MapPopup* list = MapPopup::ExistingInstance()) {
        for (const auto& entry : list->elements)
            if (MapElement* card = entry.Get()) card->SetInteractable(false);
    }
    SetInteractable(false);
    PlayerPrefController::SetCurrentMap(mapId);
    if (data != nullptr) DataWrapperInfo::SetCurrentMap(data->LoadMapData(mapId, false));
    // The offer's callback can run after this card is gone, so it takes the number alone, and
    // LoadIsland is static for the same reason.
    const int32_t id = mapId;
    switch (DueAdStep()) {
    case AdStep::None:
        LoadIsland(id);
        break;
    case AdStep::RemoveAdOffer:
        RemoveAdController::ShowBtn();
        if (!RemoveAdOffer::IsFilled()) {
            // Without the offer nothing would ever load the island: every Go button is already dead.
            engine::Log::Error("MapElement: the remove-ads offer is not available; the island loads at once");
            LoadIsland(id);
            break;
        }
        // The load is left to the offer's callback; loading here too would start the scene behind
        // the open offer.
        RemoveAdOffer::Open([id] { LoadIsland(id); }, true);
        break;
    case AdStep::Interstitial:
        if (AdsController* ads = AdsController::Instance())
            ads->ShowInterstitial([] { FirebaseServiceController::LogAdsFullShow(ADS_SOURCE); }, nullptr);
        // Not tied to the ad's callbacks: the island loads even when there is no ads controller or
        // the ad does not show.
        LoadIsland(id);
        break;
    }
}

MapElement::AdStep MapElement::DueAdStep() {
    // A source that has been set replaces the whole decision, and the remove-ads controller is not
    // asked.
    if (adStepSource_) return adStepSource_();
    if (!RemoveAdController::IsAdFullActive()) return AdStep::None;
    return RemoveAdController::IsPopupFirst() ? AdStep::RemoveAdOffer : AdStep::Interstitial;
}

void MapElement::LoadIsland(int32_t id) {
    // Island 3 gives "MAP_3"; the bundle tag is written "Map_3", so the two prefixes are not
    // interchangeable.
    const std::string scene = SCENE_PREFIX + Id(id);
    if (sceneLoad_) {
        sceneLoad_(scene);
        return;
    }
    if (SceneController* scenes = SceneController::Instance())
        scenes->LoadScene(scene, true, true);
    else
        engine::Log::Error("MapElement: no scene controller; " + scene + " is not loaded");
}

// ---- Arrow and looks --------------------------------------------------------------------------------

void MapElement::ShowArrow() {
    engine::GameObject* shown = arrow.Get();
    if (shown == nullptr) return;
    shown->SetActive(true);
    if (auto* animation = shown->GetComponent<engine::Animator>()) animation->Play(ARROW_ANIMATION);
    ManagerExtension::InvokeUnique(this, "HideArrow", ARROW_SECONDS);
}

// Called by the timer and by OnDisable; hiding an arrow that is already hidden changes nothing.
void MapElement::HideArrow() {
    if (engine::GameObject* shown = arrow.Get()) shown->SetActive(false);
}

engine::Button* MapElement::GoButton() const {
    // The order in the hierarchy decides: a button placed ahead of the Go button would be switched
    // in its place.
    auto buttons = gameObject()->GetComponentsInChildren<engine::Button>(true);
    return buttons.empty() ? nullptr : buttons.front();
}

void MapElement::SetInteractable(bool on) {
    if (engine::Button* go = GoButton()) go->SetInteractable(on);
}

// The alpha covers the whole card, but the flag reaches only the picture's button; the Go button
// has its own switch in SetInteractable.
void MapElement::SetGroup(float alpha, bool interactable) {
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
    // The event rules switch the button on the island's picture.
    if (engine::Image* picture = icon.Get())
        if (auto* button = picture->gameObject()->GetComponent<engine::Button>())
            button->SetInteractable(interactable);
}

// One value for red, green and blue gives a neutral grey, and 1 restores white. Alpha stays 1
// because fading is SetGroup's part.
void MapElement::Tint(float grey) {
    const engine::Color colour(grey, grey, grey, 1);
    if (engine::Image* back = bg.Get()) back->color = colour;
    if (engine::Image* picture = icon.Get()) picture->color = colour;
}

} // namespace game
