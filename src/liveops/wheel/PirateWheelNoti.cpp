// The wheel's red dot.
#include "liveops/wheel/PirateWheelNoti.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "engine/base/TimeUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/wheel/PirateWheel.h"
#include "world/map/MapManager.h"

namespace game {

namespace {

// Drives a dot from two messages on the bus. OnEnable reads the stored time stamp and the wheel
// building's level to choose what to listen to, and Handle then sets the dot. The two subscription
// flags keep a repeated OnEnable from adding the same subscriber twice and tell Unsubscribe what
// to remove.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

bool IsToday(int64_t stamp) {
    return engine::TimeUtil::DateKey(stamp) == engine::TimeUtil::DateKey(TimeManager::UnixTimeNow());
}

} // namespace

void PirateWheelNoti::OnEnable() {
    MessageManager* bus = Bus();
    const int64_t stamp = engine::PlayerPrefs::GetInt(PirateWheel::TIMESTAMP_KEY, 0);
    // 0 means no stamp is stored. A stamp from another day leaves the dot as it is and only
    // subscribes, so the next data change decides.
    if (stamp == 0 || IsToday(stamp)) {
        SetDot(false);
    } else if (!dataSubscribed_ && bus != nullptr) {
        bus->AddSubscriber(ZelMessageType::OnDataChange, this);
        dataSubscribed_ = true;
    }
    const MapState* map = DataWrapperInfo::CurrentMap();
    if (map != nullptr && map->id == WHEEL_ISLAND &&
        DataWrapperBuilding::GetBuildingLevel(PirateWheel::BUILDING_ID) <= 1 && !buildSubscribed_ &&
        bus != nullptr) {
        bus->AddSubscriber(ZelMessageType::OnBuildHouse, this);
        buildSubscribed_ = true;
    }
    // Hooked once per component, however often it is enabled. The weak reference lets the map's
    // teardown come after this component is gone.
    if (!destroyHooked_)
        if (MapManager* manager = MapManager::Instance()) {
            destroyHooked_ = true;
            engine::WeakRef<PirateWheelNoti> self(this);
            manager->SubscribeOnDestroy([self] {
                if (PirateWheelNoti* noti = self.Get()) noti->Unsubscribe();
            });
        }
}

void PirateWheelNoti::OnDestroy() {
    Unsubscribe();
}

void PirateWheelNoti::Unsubscribe() {
    MessageManager* bus = Bus();
    if (bus != nullptr && dataSubscribed_) bus->RemoveSubscriber(ZelMessageType::OnDataChange, this);
    if (bus != nullptr && buildSubscribed_) bus->RemoveSubscriber(ZelMessageType::OnBuildHouse, this);
    // Cleared even without a bus, so a second call, from OnDestroy after the map's teardown,
    // removes nothing.
    dataSubscribed_ = false;
    buildSubscribed_ = false;
}

void PirateWheelNoti::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnDataChange) {
        if (const WheelState* wheel = PirateWheel::state()) SetDot(!IsToday(wheel->resetTimeStamp));
        return;
    }
    if (message.type != ZelMessageType::OnBuildHouse) return;
    const BuildHousePayload& built = message.Payload<ZelMessageType::OnBuildHouse>();
    if (built.id != PirateWheel::BUILDING_ID || built.level < OPEN_LEVEL) return;
    // The stamp 1 is one second past the epoch: not 0 and not today, so the next OnEnable takes
    // the data-change branch.
    engine::PlayerPrefs::SetInt(PirateWheel::TIMESTAMP_KEY, 1);
    SetDot(true);
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnBuildHouse, this);
    buildSubscribed_ = false;
}

void PirateWheelNoti::SetDot(bool shown) {
    if (engine::GameObject* picture = dot.Get()) picture->SetActive(shown);
}

bool PirateWheelNoti::IsDotShown() const {
    const engine::GameObject* picture = dot.Get();
    return picture != nullptr && picture->activeSelf();
}

} // namespace game
