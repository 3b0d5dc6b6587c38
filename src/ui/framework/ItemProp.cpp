// Flying reward icons: the target of each item, the stagger, the curve, the pulse and the pool.
#include "ui/framework/ItemProp.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/pool/ObjectPool.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "ui/framework/Seam.h"
#include "ui/framework/UIHolder.h"
#include "ui/framework/seams/IHudCounters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace game {

namespace {

// The pooled template, looked up once and again only when the pool that declared it has gone.
std::optional<ObjectTemplate> IconTemplate() {
    static std::optional<ObjectTemplate> cached;
    static engine::WeakRef<ObjectPool> from;
    ObjectPool& pool = ObjectPool::instance();
    // The statics outlive any one pool. A destroyed pool reads as null through `from` and so
    // differs from the current one, which forces a new lookup; a failed lookup leaves `cached`
    // empty and is tried again on the next call.
    if (!cached || from.Get() != &pool) {
        cached = ObjectPool::GetTemplateByName(ItemProp::TEMPLATE_NAME);
        from = &pool;
    }
    return cached;
}

// Icons launch only while the popup layer is on (a dialog or tutorial hides it).
bool LayerOn() {
    UIHolder* holder = UIHolder::Instance();
    // No holder counts as the layer being off.
    return holder != nullptr && holder->IsUIActive();
}

// Limits one item's icons to the range 0 to MAX_ICONS: -2 gives 0, 12 gives 12 and 45 gives 30.
int IconCount(int amount) {
    return std::clamp(amount, 0, ItemProp::MAX_ICONS);
}

bool StartsWith(const std::string& id, const char* prefix) {
    // Searching backwards from position 0 can only match at the very start, so the rest of the id
    // is not scanned.
    return id.rfind(prefix, 0) == 0;
}

// Foods fly to the dining table on the home island (island 1); elsewhere, and on an island without the
// table, they go to the bag like other items.
engine::GameObject* DiningTable(const std::string& itemId) {
    if (PlayerPrefController::CurrentMap() != 1 || !StartsWith(itemId, "t_") ||
        !ConfigWrapperItem::IsFood(itemId))
        return nullptr;
    // A null here, from a missing HUD or a HUD without a table, sends GetTarget on to its other
    // rules.
    const IHudCounters* hud = Seam<IHudCounters>::Instance();
    return hud ? hud->DiningTable() : nullptr;
}

engine::GameObject* HudTarget(HudCounter counter) {
    const IHudCounters* hud = Seam<IHudCounters>::Instance();
    return hud ? hud->CounterIcon(counter) : nullptr;
}

// Flights are tweened in the parent's local space, so both ends must be converted to it; without a
// parent, local and world are the same.
engine::Vector3 LocalIn(engine::GameObject* parent, engine::Vector3 world) {
    return parent ? parent->transform().InverseTransformPoint(world) : world;
}

} // namespace

// The table is tested before the id rules. The result may be null, and the single-icon Spawn forms
// then launch nothing.
engine::GameObject* ItemProp::GetTarget(const std::string& itemId) {
    if (engine::GameObject* table = DiningTable(itemId)) return table;
    if (StartsWith(itemId, "d_") || StartsWith(itemId, "bomb_")) return HudTarget(HudCounter::Build);
    if (itemId == "ss_001") return HudTarget(HudCounter::Gem);
    if (itemId == "ss_000") return HudTarget(HudCounter::Energy);
    if (itemId == "ss_003") return HudTarget(HudCounter::Build);
    if (itemId == "ss_999") return HudTarget(HudCounter::Exp);
    return HudTarget(HudCounter::Bag);
}

bool ItemProp::FliesOnMainLayer(const std::string& itemId) {
    return DiningTable(itemId) != nullptr;
}

engine::Vector3 ItemProp::OverlayPointOf(engine::GameObject* object) {
    // A null object gives the origin; a scene object without a main camera gives its unconverted
    // world position.
    if (object == nullptr) return {};
    const engine::Vector3 world = object->transform().position();
    if (object->GetComponent<engine::RectTransform>() != nullptr) return world;
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// For a flight from (0, 0) to (100, 0), dx is -100 and n is (0, 1). The offset is 0.25 x 100 = 25,
// so Left gives (50, 25) and Right gives (50, -25).
engine::Vector3 ItemProp::ControlPoint(engine::Vector3 p0, engine::Vector3 p2, CurveSide side) {
    const engine::Vector3 middle = (p0 + p2) * 0.5f;
    const float dx = p0.x - p2.x, dy = p0.y - p2.y;
    const float planar = std::sqrt(dx * dx + dy * dy);
    // Also keeps the divisions by `planar` below away from zero.
    if (planar <= DEGENERATE_DISTANCE) return middle;
    // n = (dy, -dx) is the left of the flight (which runs from p0 to p2, against (dx, dy)).
    const engine::Vector3 n(dy / planar, -dx / planar, 0);
    const engine::Vector3 d = p0 - p2;
    const float offset = CURVE * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return side == CurveSide::Left ? middle + n * offset : middle - n * offset;
}

// Draws one icon from the pool, or returns null when the template, the copy or its component is
// missing; callers then skip that icon.
ItemProp* ItemProp::Take() {
    const std::optional<ObjectTemplate> prefab = IconTemplate();
    if (!prefab) return nullptr;
    engine::GameObject* copy = ObjectPool::Spawn(*prefab);
    if (copy == nullptr) return nullptr;
    auto* prop = copy->GetComponent<ItemProp>();
    if (prop == nullptr) {
        engine::Log::Error(std::string("template '") + TEMPLATE_NAME + "' has no ItemProp");
        // The copy goes back to the pool, since the null returned below leaves the caller no way
        // to do it.
        ObjectPool::Recycle(copy);
    }
    return prop;
}

// Multi-icon forms.

void ItemProp::Spawn(const std::vector<CountObject>& items, engine::Vector2 spawnPos, bool isOverlay) {
    // Next icon number for each target. With 3 icons and then 2 more for the bag, plus 2 for the
    // gem counter, the bag's leave at 0 to 0.4 seconds and the gem's at 0 and 0.1.
    std::map<engine::GameObject*, int> perTarget;
    for (const CountObject& item : items) {
        engine::GameObject* target = GetTarget(item.id);
        const bool overlay = FliesOnMainLayer(item.id) ? false : isOverlay;
        // A reference, so the count carries on into the next item with the same target; a new
        // target starts at 0.
        int& k = perTarget[target];
        for (int i = 0; i < IconCount(item.count); ++i, ++k)
            Spawn(item.id, spawnPos, target, static_cast<float>(k * STAGGER), overlay,
                  static_cast<float>(FLIGHT_SECONDS));
    }
}

void ItemProp::Spawn(const std::vector<CountObject>& items, engine::GameObject* spawnTransform,
                     bool isOverlay) {
    std::map<engine::GameObject*, int> perTarget;
    for (const CountObject& item : items) {
        engine::GameObject* target = GetTarget(item.id);
        // Shared by every item bound for this target, as in the point form above.
        int& k = perTarget[target];
        for (int i = 0; i < IconCount(item.count); ++i, ++k)
            Spawn(item.id, spawnTransform, target, static_cast<float>(k * STAGGER), isOverlay);
    }
}

// Goes through the list form with one entry, so the target lookup and the stagger stay in one
// place.
void ItemProp::Spawn(const std::string& itemId, int amount, engine::Vector2 spawnPos, bool isOverlay) {
    Spawn(std::vector<CountObject>{CountObject(itemId, amount)}, spawnPos, isOverlay);
}

void ItemProp::Spawn(const std::string& itemId, int amount, engine::GameObject* spawn, bool isOverlay) {
    Spawn(std::vector<CountObject>{CountObject(itemId, amount)}, spawn, isOverlay);
}

// The caller picks the target here, so GetTarget is not consulted and the layer flag is used as
// given.
void ItemProp::Spawn(const std::string& itemId, int amount, engine::Vector2 spawnPos,
                     engine::GameObject* target, bool isOverlay, float duration) {
    for (int k = 0; k < IconCount(amount); ++k)
        Spawn(itemId, spawnPos, target, static_cast<float>(k * STAGGER), isOverlay, duration);
}

// Single-icon forms.

void ItemProp::Spawn(const std::string& itemId, engine::Vector2 spawnPos, engine::GameObject* target,
                     float delay, bool isOverlay, float duration) {
    // Checked before Take, so no pooled icon is drawn for a flight that cannot start.
    if (!LayerOn() || target == nullptr) return;
    ItemProp* prop = Take();
    if (prop == nullptr) return;
    // Must come before Init, which takes the icon's current position as the start of the flight.
    prop->transform().SetPosition({spawnPos.x, spawnPos.y, 0});
    prop->Init(itemId, target, delay, isOverlay, duration);
}

void ItemProp::Spawn(const std::string& itemId, engine::GameObject* spawn, engine::GameObject* target,
                     float delay, bool isOverlay) {
    if (!LayerOn() || target == nullptr || spawn == nullptr) return;
    ItemProp* prop = Take();
    if (prop == nullptr) return;
    // No position is set here: FlyFromObject places the icon once the delay is over.
    prop->Init(itemId, spawn, target, delay, isOverlay);
}

// One icon.

void ItemProp::Prepare(const std::string& itemId, bool isOverlay) {
    UIHolder* holder = UIHolder::Instance();
    engine::GameObject* layer = nullptr;
    if (holder) layer = isOverlay ? holder->itemPropCanvasOverlay.Get() : holder->itemPropCanvasMain.Get();
    if (layer) gameObject()->SetParent(layer, true);
    // Follows the change of parent, so the icon starts at local scale 1 in its new layer whatever
    // scale it had before.
    transform().SetLocalScale(1);
    engine::Image* image = icon.Get();
    if (image) {
        // Two switches hide the icon: the flight's start enables the image, and the sprite's
        // arrival makes it opaque. They can happen in either order, and the icon shows only after
        // both, so an old picture is never seen.
        image->SetEnabled(false);
        image->color = engine::Color(1, 1, 1, 0);
    }
    // Each flight gets its own number. If the icon is reused while request 5 is loading,
    // `request_` has moved on and the late answer for 5 is dropped below.
    const std::uint64_t request = ++request_;
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    // The flight still runs without a picture, so the target pulses all the same.
    if (sprites == nullptr || image == nullptr) return;
    engine::WeakRef<ItemProp> self(this);
    sprites->GetIconSprite(
        itemId,
        [self, request](engine::SpritePtr sprite) {
            ItemProp* prop = self.Get();
            if (prop == nullptr || prop->request_ != request || sprite == nullptr) return;
            engine::Image* picture = prop->icon.Get();
            if (picture == nullptr) return;
            picture->sprite = std::move(sprite);
            picture->color = engine::Color::white();
            // The native size comes from the sprite, so the sprite has to be assigned first.
            picture->SetNativeSize();
        },
        this);
}

void ItemProp::Init(const std::string& itemId, engine::GameObject* target, float delay, bool isOverlay,
                    float duration) {
    Prepare(itemId, isOverlay);
    // Read after Prepare, because the local position depends on the layer it has just moved the
    // icon to.
    const engine::Vector3 start = transform().localPosition;
    engine::Vector3 end = LocalIn(gameObject()->parent(), OverlayPointOf(target));
    // Keeps the flight at one depth, so the curve's offset depends only on the distance in the
    // plane.
    end.z = start.z;
    Fly(ControlPoint(start, end, CurveSide::Right), end, duration, delay, target);
}

void ItemProp::Init(const std::string& itemId, engine::GameObject* spawn, engine::GameObject* target,
                    float delay, bool isOverlay) {
    Prepare(itemId, isOverlay);
    // The coroutine takes both objects as weak references, since either may be destroyed during
    // the delay.
    StartCoroutine(FlyFromObject(spawn, target, delay));
}

engine::Routine ItemProp::FlyFromObject(engine::WeakRef<engine::GameObject> spawn,
                                        engine::WeakRef<engine::GameObject> target, float delay) {
    // Waits in real time, so a changed game time scale does not stretch the stagger.
    co_await engine::WaitSecondsRealtime{delay};
    // Both ends are looked up and measured only now, so an object that moved during the delay is
    // met where it stands.
    engine::GameObject* from = spawn.Get();
    engine::GameObject* to = target.Get();
    if (from == nullptr || to == nullptr) {
        // No flight will start, so its completion cannot return the icon; it has to go back here.
        ObjectPool::Recycle(gameObject());
        co_return;
    }
    engine::GameObject* parent = gameObject()->parent();
    engine::Vector3 start = LocalIn(parent, OverlayPointOf(from));
    engine::Vector3 end = LocalIn(parent, OverlayPointOf(to));
    start.z = 0;
    end.z = 0;
    // Fly takes its first path point from the current local position, so this must be set before
    // the call.
    transform().localPosition = start;
    // The delay is 0 because the wait above has already used it up.
    Fly(ControlPoint(start, end, CurveSide::Left), end, FLIGHT_SECONDS, 0, target);
}

// Runs the path from the current position through `control` to `end`. A Catmull-Rom path passes
// through its points, so a 400 pixel flight really swings 100 pixels off the straight line.
void ItemProp::Fly(engine::Vector3 control, engine::Vector3 end, double duration, double delay,
                   engine::WeakRef<engine::GameObject> target) {
    engine::WeakRef<ItemProp> self(this);
    // The tween is kept so that OnDisable can stop it.
    flight_ = engine::Tweens::Path(transform(), {transform().localPosition, control, end}, duration,
                                   engine::PathType::CatmullRom, engine::PathSpace::Local, 10)
                  .SetEase(engine::Ease::Linear)
                  .SetDelay(delay)
                  .OnStart([self] {
                      if (ItemProp* prop = self.Get())
                          if (engine::Image* image = prop->icon.Get()) image->SetEnabled(true);
                  })
                  .OnComplete([self, target] {
                      Pulse(target.Get());
                      // Back to the pool at once; the pulse does not need the icon.
                      if (ItemProp* prop = self.Get()) ObjectPool::Recycle(prop->gameObject());
                  });
}

// Grows the target to PULSE_SCALE and back to 1, taking PULSE_SECONDS each way.
void ItemProp::Pulse(engine::GameObject* target) {
    if (target == nullptr) return;
    engine::Transform& t = target->transform();
    // Icons for one target land about 0.1 seconds apart while a pulse lasts 0.2, so the next one
    // often arrives mid-pulse. Skipping it keeps two scale tweens from pulling on the same target.
    if (t.localScale.x >= PULSE_THRESHOLD) return;
    // The target may be destroyed while it grows, so the way back looks it up again.
    engine::WeakRef<engine::GameObject> weak(target);
    engine::Tweens::Scale(t, PULSE_SCALE, PULSE_SECONDS).OnComplete([weak] {
        if (engine::GameObject* go = weak.Get()) engine::Tweens::Scale(go->transform(), 1.0f, PULSE_SECONDS);
    });
}

void ItemProp::OnDisable() {
    // A pooled icon taken back early (a scene change, the shop closing) must not finish its old flight
    // later: the completion would hand it back to the pool a second time, possibly mid-way through a
    // new flight.
    flight_.Kill();
    // Makes any picture request still loading stale, so its answer cannot change the icon after it
    // was taken back.
    ++request_;
}

void ItemProp::RecycleAll() {
    const std::optional<ObjectTemplate> prefab = IconTemplate();
    // Without a template there is nothing to name to the pool, so the call does nothing.
    if (prefab) ObjectPool::RecycleAll(*prefab);
}

} // namespace game
