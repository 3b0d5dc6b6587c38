// The press and release rules of the tap router.
#include "world/touch/TouchGridController.h"

#include "core/input/TouchInputHelper.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/SortingGroup.h"
#include "world/grid/IOutlineGridObject.h"
#include "world/grid/ITouchableGridObject.h"
#include "world/harvest/HarvestMineralUI.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace game {

namespace {
ITouchableGridObject* TouchableOf(const engine::Collider2D* collider) {
    return collider->gameObject()->GetComponentInParent<ITouchableGridObject>(true);
}

// Where a candidate sorts: the sorting group drawn under its object when it has one (inactive ones
// count too), else the position it reports.
engine::Vector3 CandidateKeyPosition(ITouchableGridObject& touchable) {
    if (engine::GameObject* object = touchable.GetSceneObject())
        if (auto* group = object->GetComponentInChildren<engine::SortingGroup>(true))
            return group->transform().position();
    return touchable.GetRenderPosition();
}

bool IsMapScene(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("map") != std::string::npos;
}
} // namespace

IOutlineGridObject* TouchGridController::LatestClickedObject() {
    return latestClickedOwner_.Get() != nullptr ? latestClickedObject_ : nullptr;
}

void TouchGridController::SetLatestClickedObject(IOutlineGridObject* object) {
    // Held weakly: an outlined object destroyed without clearing itself reads as none.
    auto* owner = dynamic_cast<engine::Object*>(object);
    latestClickedObject_ = owner != nullptr ? object : nullptr;
    latestClickedOwner_.Reset(owner);
}

engine::Collider2D* TouchGridController::LatestClickCollider() const {
    return latestClickCollider_.Get();
}

void TouchGridController::Awake() {
    // The hook outlives the router: a scene's unload is announced after its objects are gone, so the
    // router's own map scene would go unheard otherwise. The first unload after the router is gone removes
    // the hook.
    auto& unloaded = engine::Engine::Current().sceneUnloaded();
    auto token = std::make_shared<engine::Event<const std::string&>::Token>(0);
    engine::WeakRef<TouchGridController> self(this);
    *token = unloaded.Subscribe([token, self](const std::string& scene) {
        if (IsMapScene(scene)) SetLatestClickedObject(nullptr);
        if (self.Get() == nullptr) engine::Engine::Current().sceneUnloaded().Unsubscribe(*token);
    });
}

void TouchGridController::Update() {
    if (engine::Input::GetMouseButtonDown(0)) OnPress();
    if (engine::Input::GetMouseButtonUp(0)) OnRelease();
}

void TouchGridController::OnPress() {
    TouchInputHelper* helper = TouchInputHelper::Instance();
    if (helper == nullptr) return;
    hits_ = helper->GetAllRaycastHit();
    gridObjects_.clear();
    for (engine::Collider2D* hit : hits_)
        if (TouchableOf(hit) != nullptr) gridObjects_.push_back(hit);
    // A press on empty ground keeps the previous pick.
    if (gridObjects_.empty()) return;

    engine::Collider2D* pick = gridObjects_.front();
    for (engine::Collider2D* candidate : gridObjects_) {
        if (candidate->gameObject()->GetComponent<HarvestMineralUI>() != nullptr) {
            pick = candidate;
            break;
        }
        ITouchableGridObject* touchable = TouchableOf(candidate);
        const float candidateKey = RenderOrder(CandidateKeyPosition(*touchable));
        // The pick's side always sorts by its reported position, never by a sorting group: a candidate
        // with a group can thus beat the object it belongs to.
        const float pickKey = RenderOrder(TouchableOf(pick)->GetRenderPosition());
        if (candidateKey < pickKey) pick = candidate;
    }
    latestClickCollider_ = pick;
}

void TouchGridController::OnRelease() {
    engine::Collider2D* pick = latestClickCollider_.Get();
    TouchInputHelper* helper = TouchInputHelper::Instance();
    if (pick == nullptr || helper == nullptr) return;
    // The touch blockers switch off the player's camera control only: a tap during a camera glide, a story
    // scene or a dialog still reaches the object under it (a dragged object's release is no click anyway).
    if (!TouchInputHelper::IsClick()) return;
    if (!helper->GetRaycastUIHit().empty()) return;
    hits_ = helper->GetAllRaycastHit();
    if (std::find(hits_.begin(), hits_.end(), pick) == hits_.end()) return;
    const float pickZ = pick->transform().position().z;
    for (const engine::Collider2D* hit : hits_)
        if (hit->transform().position().z < pickZ) return;
    if (ITouchableGridObject* touchable = TouchableOf(pick)) touchable->OnClick();
}

} // namespace game
