// The build menu's red dots and the sign-in invitation.
#include "ui/hud/NotiController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/ads/AdsController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/panels/LoginPanel.h"
#include "ui/panels/buildmenu/UnlockOrder.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// Indexed by the numeric value of TabBuilding, so the order here has to follow that enum. The
// names also end up in the saved preference keys: renaming one leaves the marks already stored
// under the old key unread.
constexpr std::array<const char*, NotiController::TAB_COUNT> kTabNames = {"Building", "Animal", "Energy",
                                                                          "BuyDecor", "DecorStorage"};
// OnCompleteQuest is left out because it is listened to only while a sign-in invitation is
// pending; OnEnable adds it separately.
constexpr ZelMessageType kHeard[] = {ZelMessageType::OnLevelUp, ZelMessageType::OnDecorToStorage,
                                     ZelMessageType::OnShowTab};

// A key never written reads as 0, the same as one stored as 0. Code that has to tell the two
// apart, as the building rows do, asks HasKey instead.
int Pref(const std::string& key) {
    return engine::PlayerPrefs::GetInt(key, 0);
}

// Without a cloud service the player counts as signed out.
bool SignedIn() {
    const FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    return cloud != nullptr && cloud->IsSignedIn();
}

void Show(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace

// An index outside 0 to TAB_COUNT - 1 gives an empty name, so TabPref then yields the bare prefix
// and all such indexes share one key.
const char* NotiController::TabName(int tab) {
    return tab >= 0 && tab < TAB_COUNT ? kTabNames[static_cast<std::size_t>(tab)] : "";
}

std::string NotiController::TabPref(int tab) {
    return std::string(TAB_PREF) + TabName(tab);
}

// 1 means unseen news and lights the dot; 0 means none. The energy tab also uses 2, for an offer
// already seen.
int NotiController::TabMark(int tab) {
    return Pref(TabPref(tab));
}

void NotiController::SetTabMark(int tab, int value) {
    engine::PlayerPrefs::SetInt(TabPref(tab), value);
}

void NotiController::OnRegistration() {
    // The first row of an id names its unlock level.
    const auto buildings = SortByUnlockLevel(ConfigWrapperBuilding::GetAllBuildings(),
                                             [](const BuildingData& row) { return row.unlockLevel; });
    for (const BuildingData& row : buildings) {
        // Only the first row of an id is kept, so later rows of the same building neither raise
        // nor repeat its unlock level.
        const bool listed = std::any_of(listBuildingData.begin(), listBuildingData.end(),
                                        [&row](const auto& entry) { return entry.first == row.id; });
        if (!listed) listBuildingData.emplace_back(row.id, row.unlockLevel);
    }
    for (const DecorationData& row : SortByUnlockLevel(ConfigWrapperDecoration::GetAllDecorationData(),
                                                       [](const DecorationData& r) { return r.unlockLevel; }))
        listDecorData.emplace_back(row.id, row.unlockLevel);
    for (const AnimalData& row : ConfigWrapperAnimal::GetAllAnimals())
        listAnimalData.emplace_back(row.id, row.unlockLevel);
    questSuggestLogin = FirebaseServiceController::QuestSuggestLogin();
    ILoginInvite::Slot().Register(this, this);
}

void NotiController::OnDestroy() {
    ILoginInvite::Slot().Withdraw(this);
    SceneService<NotiController>::OnDestroy();
}

// Called in pairs by OnEnable and OnDisable, so messages arrive only while the component is
// enabled.
void NotiController::Subscribe(bool on) {
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    for (ZelMessageType type : kHeard) {
        if (on)
            bus->AddSubscriber(type, this);
        else
            bus->RemoveSubscriber(type, this);
    }
    // The quest listener is not in kHeard, so it needs its own removal; clearing the flag lets the
    // next OnEnable add it again.
    if (!on && questSubscribed_) {
        bus->RemoveSubscriber(ZelMessageType::OnCompleteQuest, this);
        questSubscribed_ = false;
    }
}

void NotiController::OnEnable() {
    Subscribe(true);
    CheckNotiActive();
    const bool signedIn = SignedIn();
    // The flag keeps a second subscription from being added while one is still in place.
    if (!signedIn && !questSuggestLogin.empty() && !questSubscribed_) {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnCompleteQuest, this);
            questSubscribed_ = true;
        }
    }
    Show(loginNoti, PlayerPrefController::isLoginNotiActive() == 1 && !signedIn);
}

void NotiController::OnDisable() {
    Subscribe(false);
}

// The dot is lit by the first tab whose mark is exactly 1, so an energy mark of 2 leaves it dark.
// On any map other than 1 it is hidden, but the marks stay stored and count again on map 1.
void NotiController::CheckNotiActive() {
    bool news = false;
    if (PlayerPrefController::CurrentMap() == 1)
        for (int tab = 0; tab < TAB_COUNT && !news; ++tab)
            news = TabMark(tab) == 1;
    Show(noti, news);
}

// Only hides the object. The stored preference is untouched, so the next OnEnable shows the
// invitation again if it is still 1 and the player is still signed out.
void NotiController::OnClickLogin() {
    Show(loginNoti, false);
}

void NotiController::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnLevelUp:
        OnLevelUp();
        break;
    case ZelMessageType::OnShowTab:
        OnShowTab(message.Payload<ZelMessageType::OnShowTab>().index);
        break;
    case ZelMessageType::OnDecorToStorage:
        // Stored decorations have no mark of their own, so each one stored lights the tab again,
        // even after the player has looked at it.
        SetTabMark(static_cast<int>(TabBuilding::DecorStorage), 1);
        CheckNotiActive();
        break;
    case ZelMessageType::OnCompleteQuest:
        if (!questSuggestLogin.empty() &&
            message.Payload<ZelMessageType::OnCompleteQuest>().id == questSuggestLogin) {
            // Dropped before the panel opens, so the invitation comes at most once per enable; a
            // later OnEnable listens again if the player is still signed out.
            if (auto* bus = ManagerContainer::FindManager<MessageManager>())
                bus->RemoveSubscriber(ZelMessageType::OnCompleteQuest, this);
            questSubscribed_ = false;
            if (LoginPanel* login = LoginPanel::Instance()) login->Show();
        }
        break;
    default:
        break;
    }
}

// Checks every row up to the current level, not just those of the level reached: going from 4 to 6
// in one message still marks a row of level 5.
void NotiController::OnLevelUp() {
    currentLevel = DataWrapperInfo::Level();
    for (const auto& [id, level] : listBuildingData) {
        const std::string key = BUILDING_PREF + id;
        // The test is whether the key exists, not its value, because OnShowTab writes 0 for a seen
        // building and that must not make it new again.
        if (level > currentLevel || engine::PlayerPrefs::HasKey(key) ||
            std::find(buildingNew.begin(), buildingNew.end(), id) != buildingNew.end())
            continue;
        buildingNew.push_back(id);
        engine::PlayerPrefs::SetInt(key, 1);
        SetTabMark(static_cast<int>(TabBuilding::Building), 1);
        CheckNotiActive();
    }
    const int energy = static_cast<int>(TabBuilding::Energy);
    // Needs a mark of 0, so an offer already seen (2) is not announced again by a later level-up.
    // A rewarded ad must also be allowed and ready at this moment; otherwise the next level-up
    // tries again.
    if (TabMark(energy) == 0) {
        AdsController* ads = AdsController::Instance();
        if (ads != nullptr && ads->CanShowAds(ENERGY_ADS) && ads->IsRewardVideoAdsReady()) {
            SetTabMark(energy, 1);
            CheckNotiActive();
        }
    }
    const auto mark = [this](const std::vector<std::pair<std::string, int>>& rows, const char* prefix,
                             TabBuilding tab) {
        for (const auto& [id, level] : rows) {
            const std::string key = prefix + id;
            // Both 1 (announced) and 2 (seen) are skipped, so a row is announced once: 0 becomes 1
            // here and 2 when its tab is opened.
            if (level > currentLevel || Pref(key) != 0) continue;
            engine::PlayerPrefs::SetInt(key, 1);
            SetTabMark(static_cast<int>(tab), 1);
            CheckNotiActive();
        }
    };
    mark(listDecorData, DECOR_PREF, TabBuilding::BuyDecor);
    mark(listAnimalData, ANIMAL_PREF, TabBuilding::Animal);
}

void NotiController::OnShowTab(int tab) {
    // Moves announced rows from 1 to 2 and leaves those at 0 alone, so rows still locked can be
    // announced later.
    const auto seen = [](const std::vector<std::pair<std::string, int>>& rows, const char* prefix) {
        for (const auto& entry : rows) {
            const std::string key = prefix + entry.first;
            if (Pref(key) == 1) engine::PlayerPrefs::SetInt(key, 2);
        }
    };
    switch (static_cast<TabBuilding>(tab)) {
    case TabBuilding::Building:
        // Covers the buildings announced by this instance. The keys are set to 0 rather than
        // deleted, since OnLevelUp takes a missing key for a new building.
        for (const std::string& id : buildingNew)
            engine::PlayerPrefs::SetInt(BUILDING_PREF + id, 0);
        break;
    case TabBuilding::Animal:
        seen(listAnimalData, ANIMAL_PREF);
        break;
    case TabBuilding::BuyDecor:
        seen(listDecorData, DECOR_PREF);
        break;
    case TabBuilding::Energy:
        // Becomes 2 instead of 0, which would let OnLevelUp offer it again; the return skips the
        // reset to 0 that the other tabs share.
        if (TabMark(tab) == 1) SetTabMark(tab, 2);
        CheckNotiActive();
        return;
    case TabBuilding::DecorStorage:
        break;
    default:
        return;
    }
    // Clears the tab's news before the dot is recomputed; the dot stays lit if another tab still
    // has a mark of 1.
    if (TabMark(tab) == 1) SetTabMark(tab, 0);
    CheckNotiActive();
}

} // namespace game
