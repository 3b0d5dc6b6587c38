// What each bus message carries: one struct per layout, and the mapping from a message type to its struct.
// The bus sits below the game's objects, so an object travels as an engine pointer that handlers cast.
#pragma once

#include "core/container/ZelMessageType.h"
#include "engine/math/Vector2Int.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace game {

// The payload of a message type that has no parameters.
struct NoPayload {};

struct DataChangePayload {
    bool instant = false; // the shown values change at once, without their counting animation
};

struct ReceiveItemPayload {
    std::string id;
    int amount = 0;
    bool isRemove = false; // given back as a refund or a cancellation rather than earned
};

// OnConsumeItem, OnStartCrafting and OnProgressDailyQuest.
struct ItemAmountPayload {
    std::string id;
    int amount = 0;
};

struct MiningResourcePayload {
    std::string id;
    std::optional<engine::Vector2Int> cell = std::nullopt; // the mined cell, when a mineral was mined
};

struct BuildHousePayload {
    std::string id;
    int level = 0;
    engine::Component* building = nullptr; // the placed BuildingObject, Farm or Animal; none for a bridge
};

// OnCompleteQuest, OnSpawnNewQuest, OnCompleteTutorial, OnReachQuestZone, OnDecorToStorage, OnBuyIAP and
// OnProgressSideQuest.
struct IdPayload {
    std::string id;
};

struct PassiveTutorialPayload {
    int id = 0;
};

// OnEnterMovingState (none when the moving state ends) and OnStartHoldingBuilding.
struct SceneObjectPayload {
    engine::GameObject* object = nullptr;
};

struct ExitMovingPayload {
    engine::Component* mover = nullptr; // the MoveableObject set down
};

struct OpenHarvestUIPayload {
    engine::Component* sender = nullptr; // the HarvestMineralUI that opens; the others close
};

struct FinishTimePayload {
    std::string kind; // what was finished at once ("farm", "feed")
};

struct ShowTabPayload {
    int32_t index = 0;
};

// Experience gained by turning items in.
struct ExpPayload {
    int exp = 0;
};

struct PlaceDecorationPayload {
    std::string id;
    engine::Vector2Int cell{};
};

// A message holds any of these by value: no payload here is larger than a few words, and the ids fit the
// string's own buffer, so building a message allocates nothing.
using MessagePayloadStorage =
    std::variant<NoPayload, DataChangePayload, ReceiveItemPayload, ItemAmountPayload, MiningResourcePayload,
                 BuildHousePayload, IdPayload, PassiveTutorialPayload, SceneObjectPayload, ExitMovingPayload,
                 OpenHarvestUIPayload, FinishTimePayload, ShowTabPayload, PlaceDecorationPayload, ExpPayload>;

// The payload of each message type; a type not listed carries none.
template <ZelMessageType T> struct MessagePayload { using type = NoPayload; };
template <> struct MessagePayload<ZelMessageType::OnDataChange> { using type = DataChangePayload; };
template <> struct MessagePayload<ZelMessageType::OnReceiveItem> { using type = ReceiveItemPayload; };
template <> struct MessagePayload<ZelMessageType::OnConsumeItem> { using type = ItemAmountPayload; };
template <> struct MessagePayload<ZelMessageType::OnMiningResource> { using type = MiningResourcePayload; };
template <> struct MessagePayload<ZelMessageType::OnBuildHouse> { using type = BuildHousePayload; };
template <> struct MessagePayload<ZelMessageType::OnStartCrafting> { using type = ItemAmountPayload; };
template <> struct MessagePayload<ZelMessageType::OnCompleteQuest> { using type = IdPayload; };
template <> struct MessagePayload<ZelMessageType::OnSpawnNewQuest> { using type = IdPayload; };
template <> struct MessagePayload<ZelMessageType::OnReachQuestZone> { using type = IdPayload; };
template <> struct MessagePayload<ZelMessageType::OnEnterMovingState> { using type = SceneObjectPayload; };
// The pot whose lock ended.
template <> struct MessagePayload<ZelMessageType::OnAlterCooking> { using type = SceneObjectPayload; };
template <> struct MessagePayload<ZelMessageType::OnStartHoldingBuilding> {
    using type = SceneObjectPayload;
};
template <> struct MessagePayload<ZelMessageType::OnOpenHarvestUI> { using type = OpenHarvestUIPayload; };
template <> struct MessagePayload<ZelMessageType::OnCompleteTutorial> { using type = IdPayload; };
template <> struct MessagePayload<ZelMessageType::OnExitMovingState> { using type = ExitMovingPayload; };
template <> struct MessagePayload<ZelMessageType::OnCompletePassiveTutorial> {
    using type = PassiveTutorialPayload;
};
template <> struct MessagePayload<ZelMessageType::OnPlaceDecoration> { using type = PlaceDecorationPayload; };
template <> struct MessagePayload<ZelMessageType::OnFinishTime> { using type = FinishTimePayload; };
template <> struct MessagePayload<ZelMessageType::OnShowTab> { using type = ShowTabPayload; };
template <> struct MessagePayload<ZelMessageType::OnDecorToStorage> { using type = IdPayload; };
template <> struct MessagePayload<ZelMessageType::OnExchangeExp> { using type = ExpPayload; };
// The pack bought.
template <> struct MessagePayload<ZelMessageType::OnBuyIAP> { using type = IdPayload; };
// The side-quest task that progressed.
template <> struct MessagePayload<ZelMessageType::OnProgressSideQuest> { using type = IdPayload; };
// The cave quest row (its scene object) that reached its goal, or whose reward was claimed.
template <> struct MessagePayload<ZelMessageType::OnDoneCaveQuest> { using type = SceneObjectPayload; };
template <> struct MessagePayload<ZelMessageType::OnCompleteCaveQuest> { using type = SceneObjectPayload; };
// The daily quest's id and the amount just added to it.
template <> struct MessagePayload<ZelMessageType::OnProgressDailyQuest> { using type = ItemAmountPayload; };
// The energy pack bought.
template <> struct MessagePayload<ZelMessageType::OnBuyEnergy> { using type = IdPayload; };
// The order source delivered to.
template <> struct MessagePayload<ZelMessageType::OnCompleteTradeOrder> { using type = IdPayload; };
// The login reward's day cell claimed: its day index.
template <> struct MessagePayload<ZelMessageType::OnEarnDailyReward> { using type = ShowTabPayload; };

template <ZelMessageType T> using MessagePayloadT = typename MessagePayload<T>::type;

template <ZelMessageType T>
inline constexpr bool kHasPayload = !std::is_same_v<MessagePayloadT<T>, NoPayload>;

// True when P is one of the storage's alternatives, exactly once.
template <class P, class Storage = MessagePayloadStorage> inline constexpr bool kIsStoredPayload = false;
template <class P, class... Ps>
inline constexpr bool kIsStoredPayload<P, std::variant<Ps...>> = (std::is_same_v<P, Ps> + ...) == 1;

} // namespace game
