// The shape world: bucket filing, point queries, contact and pointer notices, and the Physics2D facade.
#include "engine/world2d/PhysicsWorld2D.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneChanges.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/ContactListener2D.h"
#include "engine/world2d/Rigidbody2D.h"
#include "engine/world2d/SortKey.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Buckets are numbered within +-2^30, far inside the 32-bit range: the walks over a shape's buckets count
// up to its last one with `<=`, which a bucket number at the type's limit would never pass. A shape beyond
// that (a position near the float limits, or not a number) files under the edge bucket.
constexpr float kBucketLimit = 1073741824.0f;

int32_t BucketOf(float v) {
    const float f = std::floor(v / PhysicsWorld2D::kBucketSize);
    // Written as a negated comparison so that a value that is not a number, which fails any
    // comparison, is caught here too. Converting it, or a float outside the integer's range, to
    // int32_t would be undefined.
    if (!(f > -kBucketLimit)) return -static_cast<int32_t>(kBucketLimit);
    if (f > kBucketLimit) return static_cast<int32_t>(kBucketLimit);
    return static_cast<int32_t>(f);
}

// Calls `fn` on every enabled component of the object (and of `also`, when another object) that
// implements Listener; each call is guarded so one failing listener does not stop the others.
template <class Listener, class Fn> void Notify(GameObject* go, GameObject* also, const char* what, Fn fn) {
    for (GameObject* target : {go, also}) {
        if (target == nullptr || (target == also && also == go)) continue;
        const auto components = target->components(); // a listener may add components
        for (const auto& component : components) {
            // Asked again for each component just before its call, because a listener called
            // earlier in this loop may have disabled or destroyed a later one.
            if (component->IsMarkedForDestroy() || !component->isActiveAndEnabled()) continue;
            auto* listener = dynamic_cast<Listener*>(component.get());
            if (listener == nullptr) continue;
            try {
                fn(*listener);
            } catch (...) {
                Log::Exception(what, std::current_exception());
            }
        }
    }
}

// Null for a shape without a body, which Notify skips as a target.
GameObject* BodyObject(Collider2D* c) {
    Rigidbody2D* body = c->attachedRigidbody();
    return body ? body->gameObject() : nullptr;
}

} // namespace

PhysicsWorld2D::PhysicsWorld2D() {
    Engine& engine = Engine::Current();
    engine.Service<InputService>(); // its delivery runs first, so pointer notices see this frame's input
    changesListener_ = engine.sceneChanges().Listen([this](GameObject& object, uint8_t kinds) {
        // One above it moved too: its branch, this one within it, is marked by that object's walk.
        if ((kinds & (SceneChange::kMoved | SceneChange::kMovedAbove)) == SceneChange::kMoved)
            OnMoved(object);
    });
    // Transforms may change in any phase; the first query after a phase boundary re-reads the marked ones.
    for (FramePhase phase : {FramePhase::BeginFrame, FramePhase::Input, FramePhase::AfterDispatch,
                             FramePhase::AfterUpdate, FramePhase::AfterRoutines, FramePhase::AfterInvocations,
                             FramePhase::AfterLateUpdate, FramePhase::EndFrame}) {
        hooks_.push_back(engine.AddHook(phase, [this, phase] {
            // The epoch moves on before the two deliveries below, so their own sync sees a new
            // phase and re-reads the marked transforms instead of trusting the previous phase's
            // filing.
            ++epoch_;
            if (phase == FramePhase::Input) DeliverPointerEvents();
            if (phase == FramePhase::AfterLateUpdate) EvaluateContacts();
        }));
    }
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Colliders may outlive the world. With the slot back at -1, a collider counts as
    // unregistered, and nothing indexes this world's entries through it.
    for (Entry& e : entries_) {
        if (e.collider != nullptr) e.collider->slot_ = -1;
    }
    if (Engine::HasCurrent()) {
        for (Engine::HookId id : hooks_)
            Engine::Current().RemoveHook(id);
        Engine::Current().sceneChanges().Unlisten(changesListener_);
    }
}

// Registers a shape once; a second call returns at the slot check. Nothing is measured here: the
// entry starts unfiled and is marked dirty, so its pose, geometry and body are read at the next
// sync.
void PhysicsWorld2D::Add(Collider2D* collider) {
    if (collider->slot_ >= 0) return;
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
        // stamps_ runs parallel to entries_, one element per slot, and EvaluateContacts indexes it
        // by slot without a bounds check.
        stamps_.push_back(0);
    }
    entries_[static_cast<std::size_t>(slot)] = Entry{};
    entries_[static_cast<std::size_t>(slot)].collider = collider;
    entries_[static_cast<std::size_t>(slot)].transform = &collider->transform();
    // Must be set before MarkDirty, which ignores a collider whose slot is negative; the new shape
    // would then not be filed.
    collider->slot_ = slot;
    Link(slot);
    MarkDirty(collider);
}

void PhysicsWorld2D::Remove(Collider2D* collider) {
    const int slot = collider->slot_;
    if (slot < 0) return;
    // Both steps read the entry (its range, collider and next link), so they come before it is
    // reset.
    Unfile(slot);
    Unlink(slot);
    entries_[static_cast<std::size_t>(slot)] = Entry{};
    collider->slot_ = -1;
    freeSlots_.push_back(slot);
    // The slot number is about to be reused. Left in one of these lists, it would stand for
    // whichever shape takes the slot next.
    std::erase(dirty_, slot);
    std::erase(moved_, slot);
    std::erase(bodySlots_, slot);
}

// Shapes of one object form a singly linked list threaded through entries_, with its head in
// byObject_; a new shape becomes the head. Adding slots 3 and then 7 to one object gives 7, then
// 3, then -1.
void PhysicsWorld2D::Link(int slot) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    auto [it, added] = byObject_.try_emplace(e.collider->gameObject(), slot);
    if (!added) {
        e.nextOnObject = it->second;
        it->second = slot;
    }
}

// Takes the slot out of its object's list. With 7 leading to 3, unlinking 7 makes 3 the head,
// while unlinking 3 walks from 7 and ends the list there. Removing the last shape erases the
// object's key, so byObject_ keeps no pointer to an object without shapes.
void PhysicsWorld2D::Unlink(int slot) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    const auto it = byObject_.find(e.collider->gameObject());
    if (it == byObject_.end()) return;
    if (it->second == slot) {
        if (e.nextOnObject < 0) {
            byObject_.erase(it);
        } else {
            it->second = e.nextOnObject;
        }
    } else {
        for (int at = it->second; at >= 0;) {
            Entry& before = entries_[static_cast<std::size_t>(at)];
            if (before.nextOnObject == slot) {
                before.nextOnObject = e.nextOnObject;
                break;
            }
            at = before.nextOnObject;
        }
    }
    e.nextOnObject = -1;
}

// Only notes which shapes to re-read; poses and buckets are left alone until SyncChanged. Several
// moves between two syncs therefore cost one re-filing per shape.
void PhysicsWorld2D::OnMoved(const GameObject& object) {
    if (byObject_.empty()) return;
    // Everything below a moved object moved with it.
    auto& stack = walk_;
    stack.assign(1, &object);
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (const auto it = byObject_.find(go); it != byObject_.end()) {
            for (int slot = it->second; slot >= 0;) {
                Entry& e = entries_[static_cast<std::size_t>(slot)];
                // The flag keeps a shape from being listed again while it is already waiting.
                if (!e.moved) {
                    e.moved = true;
                    moved_.push_back(slot);
                }
                slot = e.nextOnObject;
            }
        }
        for (const auto& child : go->children())
            stack.push_back(child.get());
    }
}

void PhysicsWorld2D::MarkDirty(Collider2D* collider) {
    const int slot = collider->slot_;
    if (slot < 0) return;
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    // The flag stands for membership in dirty_, so repeated edits between two syncs queue the
    // shape once.
    if (e.dirty) return;
    e.dirty = true;
    dirty_.push_back(slot);
}

void PhysicsWorld2D::SyncDirty() {
    if (dirty_.empty()) return;
    // The list is taken out first, so a shape marked while this loop runs lands in a fresh list
    // and waits for the next sync instead of growing the one being walked.
    const auto slots = std::move(dirty_);
    dirty_.clear();
    for (int slot : slots) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        if (e.collider == nullptr || !e.dirty) continue;
        e.dirty = false;
        // The body is looked up only here (new or edited shapes, bodies enabled or disabled): finding it
        // for every shape at every sync would cost a walk up the tree each.
        Rigidbody2D* body = e.collider->attachedRigidbody();
        if (body != e.body) {
            // Erasing before adding keeps a slot in bodySlots_ at most once, also when the shape
            // passes from one body to another.
            std::erase(bodySlots_, slot);
            if (body != nullptr) bodySlots_.push_back(slot);
            e.body = body;
        }
        // Forced, because an edit to the shape itself can change its geometry while its transform,
        // and so its pose, stays the same.
        Refile(slot, true);
        e.moved = false; // filed where it stands now: a move noted before this needs no second look
    }
}

void PhysicsWorld2D::SyncAll() {
    SyncDirty();
    // The loop below reads each registered shape anyway, so the pending move notes are dropped.
    // The flags must go with the list: a flag left set would stop OnMoved from listing that shape
    // again.
    for (int slot : moved_)
        entries_[static_cast<std::size_t>(slot)].moved = false;
    moved_.clear();
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
        if (entries_[slot].collider != nullptr) Refile(static_cast<int>(slot), false);
    }
    syncedEpoch_ = epoch_;
}

void PhysicsWorld2D::SyncChanged() {
    // Delivering the change notes is what calls OnMoved and fills moved_, so it has to come before
    // that list is taken.
    if (Engine::HasCurrent()) Engine::Current().sceneChanges().Deliver();
    // Runs before the moved list is taken so that shapes both edited and moved are filed once:
    // SyncDirty clears their moved flag and the loop below passes over them.
    SyncDirty();
    const auto slots = std::move(moved_);
    moved_.clear();
    for (int slot : slots) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        // The flag decides, not the list. A slot can stay listed after SyncDirty cleared its flag,
        // and can be listed twice if it moved again after that; the first visit clears the flag
        // and the second stops here.
        if (!e.moved) continue;
        e.moved = false;
        if (e.collider != nullptr) Refile(slot, false);
    }
#ifndef NDEBUG
    CheckUnmarkedMoves();
#endif
    syncedEpoch_ = epoch_;
}

void PhysicsWorld2D::CheckUnmarkedMoves() {
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& e = entries_[slot];
        // Runs after the marked shapes were re-filed, so a pose that still differs from the filed
        // one had no mark.
        if (e.collider == nullptr || !e.filed || WorldPose::Of(*e.transform) == e.pose) continue;
        const int id = e.collider->gameObject()->GetInstanceID();
        // Reported once per object, but the shape below is re-filed on each find, so debug queries
        // go on with its present place.
        if (std::find(unmarkedReported_.begin(), unmarkedReported_.end(), id) == unmarkedReported_.end()) {
            unmarkedReported_.push_back(id);
            Log::Error("The transform of '" + e.collider->gameObject()->name() +
                       "' changed without a change mark (a member written in place): write the whole value "
                       "or call MarkChanged, or release builds query its shape at its old place");
        }
        Refile(static_cast<int>(slot), false);
    }
}

// Without autoSync, the first query after a phase boundary re-reads marked transforms and later
// ones in the same phase do not. A transform moved after that first query is therefore seen from
// the next phase on, or after SyncAll; a new or edited shape is seen at once.
void PhysicsWorld2D::EnsureSynced() {
    if (autoSync)
        SyncAll();
    else if (syncedEpoch_ != epoch_)
        SyncChanged();
    else
        SyncDirty();
}

// Brings one entry in line with its transform, doing as little as the change allows: nothing for
// an equal pose, only new geometry when the buckets stay the same, an exchange of edge buckets for
// a small move, and a full re-filing for a first filing or a switch between grid and large list.
void PhysicsWorld2D::Refile(int slot, bool force) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    const WorldPose pose = WorldPose::Of(*e.transform);
    if (!force && e.filed && pose == e.pose) return;
    e.pose = pose;
    // Done even when the buckets turn out unchanged, as the exact tests use this geometry: a move
    // within one bucket still moves the outline.
    e.collider->BuildWorldShape(e.shape, pose);
    const Vector3 lo = e.shape.bounds.min(), hi = e.shape.bounds.max();
    Range range{BucketOf(lo.x), BucketOf(lo.y), BucketOf(hi.x), BucketOf(hi.y)};
    // Both ends are inclusive, hence the + 1. Bounds from (0.2, 0.2) to (2.5, 1.1) cover columns 0
    // to 2 and rows 0 to 1, so 6 buckets. Doubles are used because a range between the two edge
    // buckets spans 2^31 + 1 per axis, more than int32_t holds.
    const double count =
        (static_cast<double>(range.x1) - range.x0 + 1) * (static_cast<double>(range.y1) - range.y0 + 1);
    const bool large = !(count <= kMaxBuckets); // also when the bounds are not numbers
    // A shape that stays large needs no range comparison, since large shapes are found through
    // large_ and their range goes unread.
    if (e.filed && e.large == large && (large || e.range == range)) return;
    if (e.filed && !e.large && !large) {
        // A small move shifts the range by a row or a column: only the buckets it leaves and enters change.
        const Range old = e.range;
        auto inside = [](const Range& r, int32_t x, int32_t y) {
            return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
        };
        // Moving from columns 0 to 2 to columns 1 to 3 with rows 0 to 1 drops the two buckets of
        // column 0 and adds the two of column 3; the four shared ones are not touched.
        for (int32_t x = old.x0; x <= old.x1; ++x) {
            for (int32_t y = old.y0; y <= old.y1; ++y) {
                if (!inside(range, x, y)) RemoveFromBucket(Key(x, y), slot);
            }
        }
        for (int32_t x = range.x0; x <= range.x1; ++x) {
            for (int32_t y = range.y0; y <= range.y1; ++y) {
                if (!inside(old, x, y)) buckets_[Key(x, y)].push_back(slot);
            }
        }
        e.range = range;
        return;
    }
    // Has to run while the entry still holds its old range and large flag, since those tell Unfile
    // where the slot is listed.
    Unfile(slot);
    e.range = range;
    e.large = large;
    File(slot);
}

// Fills the gap with the list's last slot instead of shifting the rest, so the order within a
// bucket carries no meaning. A missing bucket or slot is ignored.
void PhysicsWorld2D::RemoveFromBucket(uint64_t key, int slot) {
    const auto it = buckets_.find(key);
    if (it == buckets_.end()) return;
    auto& list = it->second;
    const auto at = std::find(list.begin(), list.end(), slot);
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    // An emptied bucket stays: moving shapes come back to the same cells, and re-making its list would cost
    // an allocation each time.
}

// Expects an unfiled slot with range and large already set. Filing twice would list the slot twice
// in a bucket, and a point query would then return the shape twice.
void PhysicsWorld2D::File(int slot) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (e.large) {
        large_.push_back(slot);
    } else {
        for (int32_t x = e.range.x0; x <= e.range.x1; ++x) {
            for (int32_t y = e.range.y0; y <= e.range.y1; ++y) {
                std::vector<int>& list = buckets_[Key(x, y)];
                // A bucket holds a few shapes: room for them at once instead of growing one by one.
                if (list.capacity() == 0) list.reserve(4);
                list.push_back(slot);
            }
        }
    }
    e.filed = true;
}

// Does nothing for a shape that was added but not yet synced, which lets Remove and the first
// Refile call it without checking.
void PhysicsWorld2D::Unfile(int slot) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (!e.filed) return;
    if (e.large) {
        std::erase(large_, slot);
    } else {
        for (int32_t x = e.range.x0; x <= e.range.x1; ++x) {
            for (int32_t y = e.range.y0; y <= e.range.y1; ++y)
                RemoveFromBucket(Key(x, y), slot);
        }
    }
    e.filed = false;
}

// The bucket is only a rough choice, so the exact shape test decides. It comes last, after the
// cheaper trigger and layer checks.
void PhysicsWorld2D::TestCandidate(int slot, Vector2 point, QueryTriggers triggers, int32_t layerMask,
                                   std::vector<Collider2D*>& out) const {
    const Entry& e = entries_[static_cast<std::size_t>(slot)];
    Collider2D* c = e.collider;
    if (c == nullptr) return;
    if (triggers == QueryTriggers::Ignore && c->isTrigger) return;
    if (!LayerMask::Includes(layerMask, c->gameObject()->layer())) return;
    if (e.shape.Contains(point)) out.push_back(c);
}

void PhysicsWorld2D::QueryPoint(Vector2 point, QueryTriggers triggers, int32_t layerMask,
                                std::vector<Collider2D*>& out) {
    out.clear();
    EnsureSynced();
    // One bucket is enough: a shape is filed under each bucket its bounds touch, so one that
    // contains the point is listed in the point's bucket or in large_. As it is in one or the
    // other, it cannot be found twice.
    const auto it = buckets_.find(Key(BucketOf(point.x), BucketOf(point.y)));
    if (it != buckets_.end()) {
        for (int slot : it->second)
            TestCandidate(slot, point, triggers, layerMask, out);
    }
    for (int slot : large_)
        TestCandidate(slot, point, triggers, layerMask, out);
    if (out.size() < 2) return;
    // Keys are built once per hit up front rather than anew in each comparison of the sort.
    std::vector<std::pair<SortKey, Collider2D*>> keyed;
    keyed.reserve(out.size());
    for (Collider2D* c : out) {
        SortKey key = SortKey::ForObject(*c->gameObject());
        // Depth comes from the shape as last synced, the same reading that decided the hit.
        key.z = entries_[static_cast<std::size_t>(c->slot_)].shape.z;
        keyed.emplace_back(std::move(key), c);
    }
    // Frontmost first, which callers rely on when they take the first hit as the topmost shape.
    // Hits that compare equal keep the order in which they were found.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return SortKey::InFront(a.first, b.first); });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
}

// Finds the touching pairs as they stand now, compares them with the previous pass and tells
// listeners about the difference. Only shapes with a body start a search, so two shapes without
// bodies make no contact.
void PhysicsWorld2D::EvaluateContacts() {
    // The phase just changed: this is its first reading, the same a query would make.
    EnsureSynced();
    std::map<std::pair<int, int>, Contact> now;
    std::vector<int> candidates;
    for (int slot : bodySlots_) {
        const Entry& a = entries_[static_cast<std::size_t>(slot)];
        if (a.collider == nullptr) continue;
        // A new stamp per searching shape marks the candidates already seen. A neighbour sharing
        // several buckets is then considered once, without clearing stamps_ for each search.
        ++stamp_;
        // The counter has wrapped round. Old stamps could now equal new ones and hide candidates,
        // so all are cleared and counting restarts at 1, leaving 0 to mean unseen.
        if (stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            stamp_ = 1;
        }
        candidates.clear();
        auto consider = [&](int other) {
            if (other == slot || stamps_[static_cast<std::size_t>(other)] == stamp_) return;
            stamps_[static_cast<std::size_t>(other)] = stamp_;
            candidates.push_back(other);
        };
        // A large shape is in no bucket, so there is no range to walk and it is compared with
        // every registered shape.
        if (a.large) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].collider != nullptr) consider(static_cast<int>(i));
            }
        } else {
            for (int32_t x = a.range.x0; x <= a.range.x1; ++x) {
                for (int32_t y = a.range.y0; y <= a.range.y1; ++y) {
                    const auto it = buckets_.find(Key(x, y));
                    if (it == buckets_.end()) continue;
                    for (int other : it->second)
                        consider(other);
                }
            }
            // Large shapes are missing from the buckets walked above and have to be added
            // separately.
            for (int other : large_)
                consider(other);
        }
        for (int other : candidates) {
            const Entry& b = entries_[static_cast<std::size_t>(other)];
            // Shapes of the same body make no contact with each other. A partner without a body is
            // allowed.
            if (b.collider == nullptr || (b.body != nullptr && b.body == a.body)) continue;
            // At least one side must be a trigger; two solid shapes produce no notice.
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (!a.shape.Overlaps(b.shape)) continue;
            Collider2D* first = a.collider;
            Collider2D* second = b.collider;
            // When both shapes have bodies, the pair is found from either side. Ordering by id
            // gives one key, (5, 12) for ids 5 and 12 both times, and emplace ignores the second
            // find.
            if (second->GetInstanceID() < first->GetInstanceID()) std::swap(first, second);
            now.emplace(std::pair{first->GetInstanceID(), second->GetInstanceID()}, Contact{first, second});
        }
    }

    // If the last pass held contacts A and B and this one finds B and C, A is an exit, C is an
    // enter and B is silent. A shape removed from the world no longer appears in the new set, so
    // its contacts end here too.
    std::vector<Contact> exits, enters;
    for (const auto& [key, contact] : contacts_) {
        if (!now.contains(key)) exits.push_back(contact);
    }
    for (const auto& [key, contact] : now) {
        if (!contacts_.contains(key)) enters.push_back(contact);
    }
    contacts_ = std::move(now);

    // Exits first, so moving from one zone into the next ends the first before the second begins. A
    // destroyed side is absent: its partner hears about it with none.
    auto deliver = [](const Contact& contact, bool enter) {
        // The weak references are read at delivery, since a listener called for an earlier contact
        // may have destroyed either side.
        Collider2D* a = contact.a.Get();
        Collider2D* b = contact.b.Get();
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            if (self == nullptr) continue;
            // A name of its own: clang before 16 cannot capture a structured binding.
            Collider2D* const touched = other;
            Notify<TriggerListener2D>(self->gameObject(), BodyObject(self),
                                      enter ? "OnTriggerEnter2D" : "OnTriggerExit2D",
                                      [&](TriggerListener2D& l) {
                                          if (enter)
                                              l.OnTriggerEnter2D(touched);
                                          else
                                              l.OnTriggerExit2D(touched);
                                      });
        }
    };
    for (const Contact& c : exits)
        deliver(c, false);
    for (const Contact& c : enters)
        deliver(c, true);
}

// Works out the shape under the pointer, then sends hover notices before press notices. Without a
// main camera or a pointer there is no hit, so the shape hovered until now gets its exit.
void PhysicsWorld2D::DeliverPointerEvents() {
    const InputService& input = Engine::Current().Service<InputService>();
    Collider2D* hit = nullptr;
    Camera* camera = Camera::main();
    if (camera != nullptr && input.pointerPresent()) {
        const Vector3 world = camera->ScreenToWorldPoint(Vector3(input.pointerPosition()));
        // Only layers that the camera draws and that default queries include can be hit; triggers
        // count as well.
        std::vector<Collider2D*> hits;
        QueryPoint(world.XY(), QueryTriggers::Include, camera->cullingMask & LayerMask::kDefaultQueryLayers,
                   hits);
        if (!hits.empty()) hit = hits.front();
    }
    // A touch that went down on the interface belongs to it: the shapes below see none of it.
    const bool touching = input.primaryWentDown() || input.primaryHeld() || input.primaryWentUp();
    const bool takenByInterface = touching && input.TouchTakenByInterface(input.primaryFingerId());
    if (takenByInterface) hit = nullptr;

    auto send = [](Collider2D* c, const char* what, void (ShapePointerListener::*fn)()) {
        if (c != nullptr)
            Notify<ShapePointerListener>(c->gameObject(), nullptr, what,
                                         [fn](ShapePointerListener& l) { (l.*fn)(); });
    };
    // A hovered shape destroyed since the last frame reads as null here and is sent no exit.
    Collider2D* previous = hovered_.Get();
    if (previous != hit) {
        send(previous, "OnMouseExit", &ShapePointerListener::OnMouseExit);
        hovered_ = hit;
        send(hit, "OnMouseEnter", &ShapePointerListener::OnMouseEnter);
    }
    // Read back through the weak reference because the exit and enter listeners above may have
    // destroyed the shape. It is also sent in the frame the pointer enters, right after
    // OnMouseEnter.
    send(hovered_.Get(), "OnMouseOver", &ShapePointerListener::OnMouseOver);

    if (takenByInterface) {
        // The press is forgotten without OnMouseUp.
        pressed_ = nullptr;
    } else if (input.primaryWentDown()) {
        pressed_ = hit;
        send(hit, "OnMouseDown", &ShapePointerListener::OnMouseDown);
    } else if (input.primaryHeld()) {
        // The drag goes to the shape the press began on, even after the pointer has left it.
        send(pressed_.Get(), "OnMouseDrag", &ShapePointerListener::OnMouseDrag);
    } else if (input.primaryWentUp()) {
        Collider2D* pressed = pressed_.Get();
        // Cleared before the listeners run, so the press has already ended when they are called.
        // OnMouseUp goes to the pressed shape wherever the pointer is now, while OnMouseUpAsButton
        // also needs the pointer to be on that shape.
        pressed_ = nullptr;
        send(pressed, "OnMouseUp", &ShapePointerListener::OnMouseUp);
        // A cancelled touch was taken away by the system: it ends the press but is no tap.
        if (pressed != nullptr && pressed == hit && !input.primaryCanceled())
            send(pressed, "OnMouseUpAsButton", &ShapePointerListener::OnMouseUpAsButton);
    }
}

namespace {
PhysicsWorld2D& World() {
    return Engine::Current().Service<PhysicsWorld2D>();
}
} // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, QueryTriggers triggers,
                                                    int32_t layerMask) {
    std::vector<Collider2D*> out;
    World().QueryPoint(point, triggers, layerMask, out);
    return out;
}

// Replaces what the caller's vector held. Reusing one vector between calls saves the allocation of
// the returning overload.
void Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, QueryTriggers triggers,
                                int32_t layerMask) {
    World().QueryPoint(point, triggers, layerMask, out);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, QueryTriggers triggers, int32_t layerMask) {
    // Kept between calls so that frequent single-point queries reuse its memory; each query clears
    // it first.
    thread_local std::vector<Collider2D*> hits;
    World().QueryPoint(point, triggers, layerMask, hits);
    return hits.empty() ? nullptr : hits.front();
}

// For code that moves transforms and queries within the same phase: it re-reads all shapes at once
// instead of waiting for the next phase boundary.
void Physics2D::SyncTransforms() {
    World().SyncAll();
}
bool Physics2D::autoSyncTransforms() {
    return World().autoSync;
}
// Takes effect at the next query. While on, each query re-reads the transform of every registered
// shape, so its cost grows with the number of shapes.
void Physics2D::SetAutoSyncTransforms(bool on) {
    World().autoSync = on;
}

} // namespace engine
