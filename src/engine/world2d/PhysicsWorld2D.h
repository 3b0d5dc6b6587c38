// The per-engine world of touch shapes: a bucket grid for point queries, the frame's syncs, contact
// (trigger) notices after LateUpdate and pointer notices during input.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Physics2D.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Rigidbody2D;

class PhysicsWorld2D : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    // Shapes are filed in square buckets of this many world units (about a map cell); one that would
    // cover more than kMaxBuckets buckets is kept on a short list that every query tests.
    static constexpr float kBucketSize = 1.0f;
    static constexpr int kMaxBuckets = 64;

    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void MarkDirty(Collider2D* collider);

    // Re-reads every shape's transform (and re-files the ones that moved), marked or not.
    void SyncAll();
    // Re-reads the shapes whose transform, or an ancestor's, was marked changed since they were last read
    // (Transform's change marks), and files new and edited ones: the cost follows what moved, not what
    // exists.
    void SyncChanged();
    // SyncChanged when a frame phase has passed since the last one (SyncAll every time, with autoSync);
    // otherwise files only new and edited shapes.
    void EnsureSynced();
    void QueryPoint(Vector2 point, QueryTriggers triggers, int32_t layerMask, std::vector<Collider2D*>& out);
    void EvaluateContacts();
    void DeliverPointerEvents();

    bool autoSync = false;
    std::size_t shapeCount() const { return entries_.size() - freeSlots_.size(); }

private:
    struct Range {
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const Range&) const = default;
    };
    struct Entry {
        Collider2D* collider = nullptr;
        const Transform* transform = nullptr; // the collider's, kept to spare a hop per shape at each sync
        WorldShape shape;
        WorldPose pose;
        Range range;
        bool large = false;
        bool filed = false;
        bool dirty = false;
        bool moved = false;    // on moved_
        int nextOnObject = -1; // the next shape of the same object
        Rigidbody2D* body = nullptr;
    };
    struct Contact {
        WeakRef<Collider2D> a, b;
    };

    static uint64_t Key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    void SyncDirty();
    void Refile(int slot, bool force);
    // A transform was marked changed: every shape at or below its object is re-read at the next sync.
    void OnMoved(const GameObject& object);
    void Link(int slot);
    void Unlink(int slot);
    // Debug builds: a shape whose transform changed without a mark (a member written in place) is found,
    // reported once and re-read, so tests catch what a release build would file at its old place.
    void CheckUnmarkedMoves();
    void File(int slot);
    void RemoveFromBucket(uint64_t key, int slot);
    void Unfile(int slot);
    void TestCandidate(int slot, Vector2 point, QueryTriggers triggers, int32_t layerMask,
                       std::vector<Collider2D*>& out) const;

    std::vector<HookId> hooks_;
    HookId changesListener_ = 0;
    uint64_t epoch_ = 1, syncedEpoch_ = 0; // a new epoch at every frame phase
    std::vector<Entry> entries_;
    std::vector<int> freeSlots_;
    std::vector<int> dirty_;
    std::vector<int> moved_;
    std::unordered_map<const GameObject*, int> byObject_; // the first shape of each object
    std::vector<const GameObject*> walk_;                 // OnMoved's stack, kept between calls
    std::vector<int> unmarkedReported_;                   // instance ids, debug builds
    std::unordered_map<uint64_t, std::vector<int>> buckets_;
    std::vector<int> large_;
    std::vector<int> bodySlots_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    std::map<std::pair<int, int>, Contact> contacts_; // by instance ids, lower first
    WeakRef<Collider2D> hovered_, pressed_;
};

} // namespace engine
