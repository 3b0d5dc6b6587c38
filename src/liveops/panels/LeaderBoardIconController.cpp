// The HUD's ranking-event icons.
#include "liveops/panels/LeaderBoardIconController.h"

#include "core/container/ManagerContainer.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "liveops/events/LeaderboardController.h"
#include "liveops/panels/LeaderboardIcon.h"
#include "ui/framework/ItemProp.h"
#include "world/camera/CameraController.h"

namespace game {

// Keeps the ranking-event icons of the interface and serves as the ranking manager's way to them,
// from registration until it is destroyed. One frame after Start it makes an icon for each running
// event that has none yet; SpawnIcon can also be called through the interface. Icons are held by
// weak reference and matched by trigger point, so destroyed ones are passed over. Completing an
// event hides its icons but leaves them in the list.
void LeaderBoardIconController::OnRegistration() {
    ILeaderboardIcons::Slot().Register(this, this);
}

void LeaderBoardIconController::OnDestroy() {
    ILeaderboardIcons::Slot().Withdraw(this);
    SceneService<LeaderBoardIconController>::OnDestroy();
}

void LeaderBoardIconController::Start() {
    StartCoroutine(SpawnRunningEvents());
}

engine::Routine LeaderBoardIconController::SpawnRunningEvents() {
    co_await engine::NextFrame{};
    auto* board = ManagerContainer::FindManager<LeaderboardController>();
    if (board == nullptr) co_return;
    // The trigger points are copied first, so the loop below does not depend on the manager's list
    // staying unchanged while icons are made and initialised.
    std::vector<std::string> triggerPoints;
    for (const auto& instance : board->listLeaderBoardInstance())
        triggerPoints.push_back(instance->TriggerPoint);
    for (const std::string& triggerPoint : triggerPoints) {
        // An icon may already have been spawned through the interface during the frame of waiting.
        // SpawnIcon does not look for duplicates itself, so the check belongs here.
        if (GetIconByTriggerPoint(triggerPoint) == nullptr) SpawnIcon(triggerPoint);
    }
}

void LeaderBoardIconController::SpawnIcon(const std::string& triggerPoint) {
    engine::GameObject* parent = spawnPos.Get();
    if (parent == nullptr || iconTemplate.empty()) return;
    engine::GameObject* made = engine::Engine::Current().Instantiate(iconTemplate.name, parent);
    LeaderboardIcon* icon = made != nullptr ? made->GetComponent<LeaderboardIcon>() : nullptr;
    if (icon == nullptr) {
        engine::Log::Error("ranking-event icons: the icon template makes no icon");
        // An object without the icon component would stay under the parent with nothing tracking
        // it, so it is destroyed.
        if (made != nullptr) engine::Object::Destroy(made);
        return;
    }
    made->transform().SetLocalScale(1);
    // The object is activated before Init, because Init starts a coroutine on the icon.
    made->SetActive(true);
    icon->Init(triggerPoint);
    icons_.emplace_back(icon);
}

LeaderboardIcon* LeaderBoardIconController::GetIconByTriggerPoint(const std::string& triggerPoint) const {
    for (const engine::WeakRef<LeaderboardIcon>& ref : icons_) {
        LeaderboardIcon* icon = ref.Get();
        // A hidden icon still matches as long as its object lives; callers that need a visible one
        // must check that themselves, as ShowPoints does.
        if (icon != nullptr && icon->triggerPoint() == triggerPoint) return icon;
    }
    return nullptr;
}

void LeaderBoardIconController::CompleteEvent(const std::string& triggerPoint) {
    for (const engine::WeakRef<LeaderboardIcon>& ref : icons_) {
        LeaderboardIcon* icon = ref.Get();
        if (icon != nullptr && icon->triggerPoint() == triggerPoint) icon->gameObject()->SetActive(false);
    }
}

bool LeaderBoardIconController::ShowPoints(const std::string& triggerPoint, int points,
                                           engine::Vector3 screenPoint) {
    LeaderboardIcon* icon = GetIconByTriggerPoint(triggerPoint);
    // False tells the caller that no flight was started, because the icon is absent or hidden.
    if (icon == nullptr || !icon->gameObject()->activeInHierarchy()) return false;
    icon->CheckNotiActive();
    engine::Vector3 from = screenPoint;
    // Without a camera controller the screen point is used unconverted.
    if (CameraController* camera = CameraController::Instance()) from = camera->ScreenToOverlay(screenPoint);
    ItemProp::Spawn(LeaderboardController::POINTS_ITEM, points, engine::Vector2{from.x, from.y},
                    icon->gameObject(), true, LeaderboardController::POINTS_FLIGHT_SECONDS);
    return true;
}

} // namespace game
