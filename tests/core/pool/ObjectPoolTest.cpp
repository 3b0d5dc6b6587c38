// The object pool: hand-out and take-back per template, the recycle rules, look-up by declared name and
// the start-up pools.
#include "core/pool/ObjectPool.h"
#include "core/pool/ObjectPoolExtensions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Counts wake-ups: a pooled copy must not wake before it is handed out.
class Waker : public engine::Component {
public:
    void Awake() override { ++awakened; }
    void OnEnable() override { ++enabled; }
    int awakened = 0;
    int enabled = 0;
};

// Registers two templates: Coin, with a scale and a wake counter to check, and Spark, a plain
// object that shows what belongs to one template and what to the whole pool.
class ObjectPoolTest : public testsupport::EngineFixture {
protected:
    ObjectPoolTest() {
        engine.RegisterTemplate("Coin", [](engine::GameObject* parent) {
            auto* go = engine::GameObject::Create("Coin", parent);
            // The scale differs from 1 so that a test can tell a copy set to scale 1 from one that
            // kept its template's scale.
            go->transform().localScale = {2, 2, 2};
            go->AddComponent<Waker>();
            return go;
        });
        engine.RegisterTemplate(
            "Spark", [](engine::GameObject* parent) { return engine::GameObject::Create("Spark", parent); });
        engine.LoadScene("Level");
    }

    // Builds the pool inside a scene, so that its list and mode are set before the component
    // wakes; OnWake reads them at that moment. The captures are copies, since the registered
    // builder stays with the engine after the arguments are gone.
    ObjectPool& MakePool(std::vector<StartupPool> pools, StartupPoolMode mode) {
        engine.RegisterScene("Pooled", [pools, mode] {
            auto* pool = engine::GameObject::Create("Pool")->AddComponent<ObjectPool>();
            pool->startupPools = pools;
            pool->startupPoolMode = mode;
        });
        engine.LoadScene("Pooled");
        return ObjectPool::instance();
    }

    const ObjectTemplate coin{"Coin"};
    const ObjectTemplate spark{"Spark"};
};

TEST_F(ObjectPoolTest, StartupPoolsFollowTheirMode) {
    struct Case {
        StartupPoolMode mode;
        int afterWake;
        int afterFirstFrame;
    };
    for (const Case& c : {Case{StartupPoolMode::OnWake, 3, 3}, Case{StartupPoolMode::OnFirstFrame, 0, 3},
                          Case{StartupPoolMode::CallManually, 0, 0}}) {
        engine.RegisterScene("Level", [] {});
        engine.LoadScene("Level");
        // The pool is created anew for each mode, in a scene of its own, and asks for three coins.
        ObjectPool& pool = MakePool({{3, coin}}, c.mode);
        EXPECT_EQ(ObjectPool::CountPooled(coin), c.afterWake) << static_cast<int>(c.mode);
        Frames(1);
        EXPECT_EQ(ObjectPool::CountPooled(coin), c.afterFirstFrame) << static_cast<int>(c.mode);
        // Under CallManually the first call fills the pool and the second changes nothing. Under
        // the other two modes the pools exist already, so both calls change nothing and the count
        // is 3, not 6 or 9.
        ObjectPool::CreateStartupPools();
        ObjectPool::CreateStartupPools(); // once per pool
        EXPECT_EQ(ObjectPool::CountPooled(coin), 3);
        EXPECT_TRUE(pool.startupPoolsCreated());
        // The pool outlives scene loads, so it has to be destroyed here or the next round would
        // meet this one with its three coins.
        engine::Object::Destroy(pool.gameObject());
        Frames(1);
    }
}

TEST_F(ObjectPoolTest, PooledCopiesSleepUntilHandedOutAndComeBackAtScaleOne) {
    MakePool({{2, coin}}, StartupPoolMode::OnWake);
    for (auto* copy : ObjectPool::GetPooled(coin)) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->GetComponent<Waker>()->awakened, 0) << "a pooled copy does not wake";
    }
    auto* parent = engine::GameObject::Create("Parent");
    // The copy becomes a child of parent, and position and rotation are read back below as local
    // values. Waking happens inside this call, since no frame is stepped before the checks.
    engine::GameObject* copy = ObjectPool::Spawn(coin, parent, {1, 2, 0}, 45);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->GetComponent<Waker>()->awakened, 1);
    EXPECT_EQ(copy->transform().localPosition.x, 1);
    EXPECT_EQ(copy->transform().localRotationZ, 45);
    EXPECT_EQ(copy->transform().localScale.x, 1) << "the template's own scale is not kept";
    EXPECT_TRUE(ObjectPool::IsSpawned(copy));
    EXPECT_EQ(ObjectPool::CountPooled(coin), 1);
    EXPECT_EQ(ObjectPool::CountSpawned(coin), 1);

    // Leaves a foreign scale on the copy, so that the 1 found after its next hand-out cannot be a
    // leftover from the first.
    copy->transform().localScale = {3, 3, 3};
    ObjectPool::Recycle(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), ObjectPool::instance().gameObject());
    EXPECT_FALSE(ObjectPool::IsSpawned(copy));
    EXPECT_EQ(ObjectPool::CountPooled(coin), 2);
    // The front of the list goes out first: the copy that never left.
    engine::GameObject* first = ObjectPool::Spawn(coin);
    EXPECT_NE(first, copy);
    engine::GameObject* again = ObjectPool::Spawn(coin);
    EXPECT_EQ(again, copy);
    EXPECT_EQ(again->transform().localScale.x, 1) << "a recycled copy comes back at scale 1";
}

TEST_F(ObjectPoolTest, AnEmptyPoolGrowsAndAPoollessCopyIsDestroyedOnRecycle) {
    MakePool({}, StartupPoolMode::OnWake);
    // A pool of size 0 is still a pool: the copy made on demand is recorded under it and goes back
    // to it. Spark gets none, and that is the whole difference between the two halves of this
    // test.
    ObjectPool::CreatePool(coin, 0);
    engine::GameObject* grown = ObjectPool::Spawn(coin);
    ASSERT_NE(grown, nullptr);
    ObjectPool::Recycle(grown);
    EXPECT_EQ(ObjectPool::CountPooled(coin), 1) << "the new copy joins the pool";
    EXPECT_FALSE(grown->IsMarkedForDestroy());

    // Without a pool, Spawn still returns an active copy but keeps no record of it. Recycle
    // therefore has nowhere to put it and marks it for destruction at once.
    engine::GameObject* loose = ObjectPool::Spawn(spark);
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->activeSelf());
    EXPECT_FALSE(ObjectPool::IsSpawned(loose));
    ObjectPool::Recycle(loose);
    EXPECT_TRUE(loose->IsMarkedForDestroy());
    EXPECT_EQ(ObjectPool::CountPooled(spark), 0);
}

TEST_F(ObjectPoolTest, ACopyTakenBackTwiceIsHandedOutOnce) {
    MakePool({{0, coin}}, StartupPoolMode::OnWake);
    ObjectPool::CreatePool(coin, 0);
    engine::GameObject* copy = ObjectPool::Spawn(coin);
    // This form names the template, so the second call reaches the pool although the copy is no
    // longer recorded as handed out. A second entry there would give one object to two callers;
    // the count of 1 shows that the repeat is refused.
    ObjectPool::Recycle(copy, coin);
    ObjectPool::Recycle(copy, coin);
    EXPECT_EQ(ObjectPool::CountPooled(coin), 1);
    engine::GameObject* first = ObjectPool::Spawn(coin);
    engine::GameObject* second = ObjectPool::Spawn(coin);
    EXPECT_EQ(first, copy);
    EXPECT_NE(second, copy) << "the second caller gets a copy of its own";

    // Without a template, Recycle goes by the record of handed-out copies. The first call removes
    // that record, so the second treats the copy like one that has no pool.
    ObjectPool::Recycle(first);
    ObjectPool::Recycle(first); // no longer handed out: destroyed, and skipped by the next spawn
    EXPECT_TRUE(first->IsMarkedForDestroy());
    EXPECT_NE(ObjectPool::Spawn(coin), first);
}

TEST_F(ObjectPoolTest, CopiesDestroyedMeanwhileAreSkippedAndForgotten) {
    MakePool({{2, coin}}, StartupPoolMode::OnWake);
    // This vector is a copy, so pooled[1] can still be compared after the pool has changed its own
    // list.
    auto pooled = ObjectPool::GetPooled(coin);
    engine::Object::Destroy(pooled[0]);
    Frames(1);
    EXPECT_EQ(ObjectPool::CountPooled(coin), 1);
    EXPECT_EQ(ObjectPool::Spawn(coin), pooled[1]);

    // The pool is empty by now, so this copy is newly made. Two are out until it is destroyed, and
    // the one left in the count is pooled[1].
    engine::GameObject* out = ObjectPool::Spawn(coin);
    engine::Object::Destroy(out);
    Frames(1);
    EXPECT_EQ(ObjectPool::CountSpawned(coin), 1)
        << "a handed-out copy destroyed by someone else is forgotten";
}

TEST_F(ObjectPoolTest, NamesAndRecycleAll) {
    // The third entry repeats coin. Its two copies are not added to the first pool, which keeps
    // its single one.
    MakePool({{1, coin}, {1, spark}, {2, coin}}, StartupPoolMode::OnWake);
    ASSERT_TRUE(ObjectPool::GetTemplateByName("Coin").has_value());
    EXPECT_EQ(ObjectPool::GetTemplateByName("Coin")->name, "Coin");
    EXPECT_FALSE(ObjectPool::GetTemplateByName("coin").has_value()) << "names match exactly";
    EXPECT_EQ(ObjectPool::CountPooled(coin), 1) << "a template that has a pool keeps it";

    ObjectPool::CreatePool(ObjectTemplate{"Runtime"}, 0);
    EXPECT_FALSE(ObjectPool::GetTemplateByName("Runtime")) << "pools made at run time are not searched";
    EXPECT_EQ(ObjectPool::Spawn("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Missing not in pool"));

    auto* a = ObjectPool::Spawn("Coin");
    // The coin pool held one copy, which a has taken, so b is newly made. Going through the
    // extension leaves the same record as a direct Spawn.
    auto* b = ObjectPoolExtensions::Spawn(coin);
    auto* s = ObjectPool::Spawn("Spark");
    EXPECT_EQ(ObjectPool::GetSpawned(coin), (std::vector<engine::GameObject*>{a, b})) << "in hand-out order";
    std::vector<engine::GameObject*> list{s};
    // Appending keeps the spark already in the list: 1 + 2 = 3. The call after it drops the spark
    // and leaves the two coins.
    ObjectPool::GetSpawned(coin, &list, true);
    EXPECT_EQ(list.size(), 3u);
    ObjectPool::GetSpawned(coin, &list);
    EXPECT_EQ(list.size(), 2u) << "cleared first unless appending";

    // Takes back a and b and leaves s out, so two copies are pooled in all. The call without a
    // template adds the spark and makes it three.
    ObjectPool::RecycleAll(coin);
    EXPECT_EQ(ObjectPool::CountSpawned(coin), 0);
    EXPECT_TRUE(ObjectPool::IsSpawned(s));
    EXPECT_EQ(ObjectPool::CountAllPooled(), 2);
    ObjectPool::RecycleAll();
    EXPECT_EQ(ObjectPool::CountAllPooled(), 3);
}

TEST_F(ObjectPoolTest, APoolIsMadeWhenNoneExists) {
    // No scene has built a pool here, so the first call creates the object, and later calls return
    // the same one.
    ObjectPool& pool = ObjectPool::instance();
    EXPECT_EQ(pool.gameObject()->name(), "ObjectPool");
    EXPECT_EQ(&ObjectPool::instance(), &pool);
    Frames(1);
    engine.RegisterScene("Other", [] {});
    engine.LoadScene("Other");
    EXPECT_FALSE(pool.IsDestroyed()) << "the pool survives scene loads";
}

} // namespace
