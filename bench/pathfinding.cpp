// The path finder's walking search on a 200 x 200 grid with 30% obstacles (fixed seed): 1,000 searches
// between random walkable cells, and the worst case (a walled-in target, the full 20,000-expansion budget).
// Side by side in one program: the game's search (its fixed node choice on an ordered open set), a plain
// reference A* written here (binary heap, flat arrays), and Boost.Graph's astar_search on the same grid.
// Goals: at least 7 million expansions per second, faster than Boost.Graph, the worst case under 3 ms.
//
// The three searches break ties differently, so they do not expand the same nodes: compare expansions per
// second for the speed of one expansion, microseconds per search for what a caller pays.
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#if ISLAND_HAVE_BOOST_GRAPH
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/property_map/property_map.hpp>
#endif

namespace {

using engine::Vector2Int;

constexpr int32_t kSide = 200;
constexpr double kObstacles = 0.30;
constexpr int kSearches = 1000;
constexpr int32_t kBudget = 20000;

// The grid and the searches every contender runs: cells are (x, y), 0 <= x, y < 200.
struct Scenario {
    std::vector<uint8_t> walkable; // y * kSide + x
    std::vector<std::pair<Vector2Int, Vector2Int>> pairs;
    Vector2Int worstStart, worstTarget;

    bool Walkable(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < kSide && y < kSide &&
               walkable[static_cast<std::size_t>(y * kSide + x)];
    }
};

// The cells reachable from `from` by walking.
std::vector<uint8_t> Component(const Scenario& s, Vector2Int from) {
    std::vector<uint8_t> seen(s.walkable.size(), 0);
    std::vector<Vector2Int> stack{from};
    seen[static_cast<std::size_t>(from.y * kSide + from.x)] = 1;
    while (!stack.empty()) {
        const Vector2Int c = stack.back();
        stack.pop_back();
        for (const Vector2Int d :
             {Vector2Int{0, 1}, Vector2Int{0, -1}, Vector2Int{-1, 0}, Vector2Int{1, 0}}) {
            const Vector2Int n = c + d;
            if (!s.Walkable(n.x, n.y) || seen[static_cast<std::size_t>(n.y * kSide + n.x)]) continue;
            seen[static_cast<std::size_t>(n.y * kSide + n.x)] = 1;
            stack.push_back(n);
        }
    }
    return seen;
}

const Scenario& TheScenario() {
    static const Scenario scenario = [] {
        Scenario s;
        std::mt19937 rng(20240601);
        std::uniform_real_distribution<double> u(0, 1);
        s.walkable.resize(static_cast<std::size_t>(kSide) * kSide);
        for (auto& w : s.walkable)
            w = u(rng) >= kObstacles ? 1 : 0;
        std::vector<Vector2Int> cells;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                if (s.Walkable(x, y)) cells.push_back({x, y});
            }
        }
        std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
        for (int i = 0; i < kSearches; ++i)
            s.pairs.emplace_back(cells[pick(rng)], cells[pick(rng)]);
        // Worst case: from the cell nearest the centre that reaches more cells than the budget, to a
        // walkable cell whose four neighbours are all obstacles.
        std::sort(cells.begin(), cells.end(), [](Vector2Int a, Vector2Int b) {
            return std::abs(a.x - 100) + std::abs(a.y - 100) < std::abs(b.x - 100) + std::abs(b.y - 100);
        });
        for (const Vector2Int c : cells) {
            const std::vector<uint8_t> reach = Component(s, c);
            if (std::count(reach.begin(), reach.end(), 1) > kBudget + 1) {
                s.worstStart = c;
                break;
            }
        }
        for (const Vector2Int c : cells) {
            if (!s.Walkable(c.x, c.y + 1) && !s.Walkable(c.x, c.y - 1) && !s.Walkable(c.x - 1, c.y) &&
                !s.Walkable(c.x + 1, c.y)) {
                s.worstTarget = c;
                break;
            }
        }
        return s;
    }();
    return scenario;
}

// One search: true when a route was found; `expansions` grows by the nodes it expanded.
using SearchFn = std::function<bool(Vector2Int start, Vector2Int target, int64_t& expansions)>;

void RunPairs(benchmark::State& state, const SearchFn& search) {
    const Scenario& s = TheScenario();
    int64_t expansions = 0, found = 0, searches = 0;
    for (auto _ : state) {
        for (const auto& [start, target] : s.pairs)
            found += search(start, target, expansions) ? 1 : 0;
        searches += kSearches;
    }
    state.counters["expansions/s"] =
        benchmark::Counter(static_cast<double>(expansions), benchmark::Counter::kIsRate);
    state.counters["time/search"] = benchmark::Counter(
        static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(searches);
    state.counters["expansions/search"] = static_cast<double>(expansions) / static_cast<double>(searches);
}

void RunWorst(benchmark::State& state, const SearchFn& search) {
    const Scenario& s = TheScenario();
    int64_t expansions = 0, searches = 0;
    for (auto _ : state) {
        if (search(s.worstStart, s.worstTarget, expansions)) {
            state.SkipWithError("the walled-in target was reached");
            return;
        }
        ++searches;
    }
    if (expansions != static_cast<int64_t>(searches) * kBudget) {
        state.SkipWithError("the worst case did not spend the whole budget");
        return;
    }
    state.counters["expansions/s"] =
        benchmark::Counter(static_cast<double>(expansions), benchmark::Counter::kIsRate);
    state.counters["time/search"] = benchmark::Counter(
        static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each contender is built once per benchmark (outside the timing) and called per search.
template <class Contender> void BM_1000RandomSearches(benchmark::State& state) {
    Contender contender;
    RunPairs(state, std::ref(contender));
}

template <class Contender> void BM_WorstCase(benchmark::State& state) {
    Contender contender;
    RunWorst(state, std::ref(contender));
}

// ---- The game's search, through the scene service as the game calls it.

struct GameSearch {
    engine::Engine engine;
    game::IsometricPathFinding* paths = nullptr;

    GameSearch() {
        const Scenario& s = TheScenario();
        std::vector<Vector2Int> walkable;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                if (s.Walkable(x, y)) walkable.push_back({x, y});
            }
        }
        paths = engine::GameObject::Create("PathFinding")->AddComponent<game::IsometricPathFinding>();
        paths->InitMap(game::GridBound({0, 0}, {kSide, kSide}), walkable);
    }
    bool operator()(Vector2Int start, Vector2Int target, int64_t& expansions) {
        const auto& path = paths->FindIsometricPath(start, target);
        benchmark::DoNotOptimize(path.data());
        expansions += paths->lastSearch().expansions;
        return paths->lastSearch().status == game::PathStatus::Found;
    }
};

BENCHMARK_TEMPLATE(BM_1000RandomSearches, GameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WorstCase, GameSearch)->Unit(benchmark::kMicrosecond);

// ---- A plain A*: binary heap with lazy deletion, flat arrays with a stamp per search, unit steps and the
// Manhattan estimate, the same budget. It answers some shortest route, not necessarily the game's.

class ReferenceAStar {
public:
    ReferenceAStar() {
        const Scenario& s = TheScenario();
        walkable_.assign(static_cast<std::size_t>(kStride) * (kSide + 2), 0);
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x)
                walkable_[static_cast<std::size_t>(Index(x, y))] = s.Walkable(x, y);
        }
        g_.assign(walkable_.size(), 0);
        parent_.assign(walkable_.size(), -1);
        seen_.assign(walkable_.size(), 0);
        closed_.assign(walkable_.size(), 0);
    }

    bool operator()(Vector2Int start, Vector2Int target, int64_t& expansions) {
        ++stamp_;
        heap_.clear();
        const int32_t s = Index(start.x, start.y), t = Index(target.x, target.y);
        auto h = [&](int32_t i) {
            return std::abs(i % kStride - (t % kStride)) + std::abs(i / kStride - t / kStride);
        };
        g_[static_cast<std::size_t>(s)] = 0;
        parent_[static_cast<std::size_t>(s)] = -1;
        seen_[static_cast<std::size_t>(s)] = stamp_;
        Push({h(s), s});
        int32_t expanded = 0;
        while (!heap_.empty() && expanded < kBudget) {
            const Entry top = Pop();
            const auto c = static_cast<std::size_t>(top.cell);
            if (closed_[c] == stamp_) continue;
            if (top.cell == t) {
                path_.clear();
                for (int32_t i = t; i >= 0; i = parent_[static_cast<std::size_t>(i)])
                    path_.push_back(i);
                benchmark::DoNotOptimize(path_.data());
                expansions += expanded;
                return true;
            }
            closed_[c] = stamp_;
            ++expanded;
            const int32_t ng = g_[c] + 1;
            for (const int32_t d : {kStride, -kStride, -1, 1}) {
                const int32_t n = top.cell + d;
                const auto ni = static_cast<std::size_t>(n);
                if (!walkable_[ni] || closed_[ni] == stamp_) continue;
                if (seen_[ni] != stamp_ || ng < g_[ni]) {
                    seen_[ni] = stamp_;
                    g_[ni] = ng;
                    parent_[ni] = top.cell;
                    Push({ng + h(n), n});
                }
            }
        }
        expansions += expanded;
        return false;
    }

private:
    static constexpr int32_t kStride = kSide + 2; // a border of obstacles: no bounds checks
    static int32_t Index(int32_t x, int32_t y) { return (y + 1) * kStride + x + 1; }
    struct Entry {
        int32_t f;
        int32_t cell;
        bool operator>(const Entry& o) const { return f > o.f; }
    };
    void Push(Entry e) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    }
    Entry Pop() {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
        const Entry e = heap_.back();
        heap_.pop_back();
        return e;
    }

    std::vector<uint8_t> walkable_;
    std::vector<int32_t> g_, parent_, path_;
    std::vector<uint32_t> seen_, closed_;
    std::vector<Entry> heap_;
    uint32_t stamp_ = 0;
};

BENCHMARK_TEMPLATE(BM_1000RandomSearches, ReferenceAStar)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WorstCase, ReferenceAStar)->Unit(benchmark::kMicrosecond);

// ---- Boost.Graph's astar_search on the walkable cells as a compressed sparse row graph with unit edges.
// Its property maps are vectors allocated once; astar_search itself initialises every vertex on each call,
// which is part of what it costs. The search is ended the way Boost documents, by throwing from the
// visitor: at the target, or when the budget is spent.

#if ISLAND_HAVE_BOOST_GRAPH

class BoostAStar {
public:
    struct EdgeWeight {
        int32_t weight = 1;
    };
    using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeWeight>;
    using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

    BoostAStar() {
        const Scenario& s = TheScenario();
        vertexOf_.assign(static_cast<std::size_t>(kSide) * kSide, -1);
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                if (!s.Walkable(x, y)) continue;
                vertexOf_[static_cast<std::size_t>(y * kSide + x)] = static_cast<int32_t>(cells_.size());
                cells_.push_back({x, y});
            }
        }
        std::vector<std::pair<Vertex, Vertex>> edges;
        for (std::size_t v = 0; v < cells_.size(); ++v) {
            const Vector2Int c = cells_[v];
            for (const Vector2Int d :
                 {Vector2Int{0, 1}, Vector2Int{0, -1}, Vector2Int{-1, 0}, Vector2Int{1, 0}}) {
                const Vector2Int n = c + d;
                if (s.Walkable(n.x, n.y)) edges.emplace_back(v, static_cast<Vertex>(VertexOf(n)));
            }
        }
        std::vector<EdgeWeight> weights(edges.size());
        graph_ = Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(),
                       cells_.size());
        predecessor_.resize(cells_.size());
        distance_.resize(cells_.size());
        rank_.resize(cells_.size());
        color_.resize(cells_.size());
    }

    bool operator()(Vector2Int start, Vector2Int target, int64_t& expansions) {
        const auto goal = static_cast<Vertex>(VertexOf(target));
        int32_t expanded = 0;
        const auto index = get(boost::vertex_index, graph_);
        try {
            boost::astar_search(
                graph_, static_cast<Vertex>(VertexOf(start)), Manhattan(cells_, target),
                boost::visitor(StopVisitor(goal, expanded))
                    .predecessor_map(boost::make_iterator_property_map(predecessor_.begin(), index))
                    .distance_map(boost::make_iterator_property_map(distance_.begin(), index))
                    .rank_map(boost::make_iterator_property_map(rank_.begin(), index))
                    .color_map(boost::make_iterator_property_map(color_.begin(), index))
                    .weight_map(get(&EdgeWeight::weight, graph_)));
        } catch (const ReachedGoal&) {
            path_.clear();
            for (Vertex v = goal;; v = predecessor_[v]) {
                path_.push_back(v);
                if (predecessor_[v] == v) break;
            }
            benchmark::DoNotOptimize(path_.data());
            expansions += expanded;
            return true;
        } catch (const BudgetSpent&) {
        }
        expansions += expanded;
        return false;
    }

private:
    struct ReachedGoal {};
    struct BudgetSpent {};
    class StopVisitor : public boost::default_astar_visitor {
    public:
        StopVisitor(Vertex goal, int32_t& expanded)
            : goal_(goal)
            , expanded_(&expanded) {}
        void examine_vertex(Vertex u, const Graph&) {
            if (u == goal_) throw ReachedGoal{};
            if (*expanded_ == kBudget) throw BudgetSpent{};
            ++*expanded_;
        }

    private:
        Vertex goal_;
        int32_t* expanded_;
    };
    class Manhattan : public boost::astar_heuristic<Graph, int32_t> {
    public:
        Manhattan(const std::vector<Vector2Int>& cells, Vector2Int target)
            : cells_(&cells)
            , target_(target) {}
        int32_t operator()(Vertex v) const {
            const Vector2Int c = (*cells_)[v];
            return std::abs(c.x - target_.x) + std::abs(c.y - target_.y);
        }

    private:
        const std::vector<Vector2Int>* cells_;
        Vector2Int target_;
    };

    int32_t VertexOf(Vector2Int c) const { return vertexOf_[static_cast<std::size_t>(c.y * kSide + c.x)]; }

    Graph graph_;
    std::vector<int32_t> vertexOf_;
    std::vector<Vector2Int> cells_;
    std::vector<Vertex> predecessor_, path_;
    std::vector<int32_t> distance_, rank_;
    std::vector<boost::default_color_type> color_;
};

BENCHMARK_TEMPLATE(BM_1000RandomSearches, BoostAStar)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WorstCase, BoostAStar)->Unit(benchmark::kMicrosecond);

#else

void BM_BoostGraph(benchmark::State& state) {
    state.SkipWithError("Boost.Graph (libboost-graph-dev) was not found when the build was configured");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_BoostGraph);

#endif

} // namespace
