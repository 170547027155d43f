/*
 * Checks the max-flow graph, its memory pools and the energy class built on it. Small random
 * instances are compared with an exhaustive search, which yields the best value and also which
 * nodes are on the sink's side in all or in some of the optimal cuts. RecordedGraph keeps its own
 * list of arcs for this, so everything added to the graph has to go through it.
 */
#include "optimizer/graph.h"

#include <set>

#include <gmock/gmock.h>

#include "optimizer/energy.h"
#include "optimizer/problem.h"
#include "support/process.h"

namespace grainprop {
namespace {

using IntGraph = Graph<int, int, long long>;

/// A random graph, and beside it a record of all that was added to it.
class RecordedGraph {
 public:
  explicit RecordedGraph(Dice& dice) : m_size(dice.between(2, 9)) {
    for (int i = 0; i < m_size; ++i) addTerminals(dice, graph.add_node());
    for (int edges = dice.between(0, 30); edges > 0; --edges) {
      const int i = dice.between(0, m_size - 1);
      // The offset runs from 1 to the size less 1, so j never equals i, which add_edge would
      // reject: with 4 nodes, i = 3 and offset 2 give 1.
      const int j = (i + dice.between(1, m_size - 1)) % m_size;
      const int cap = dice.between(0, 3);
      const int rev_cap = dice.between(0, 1);
      graph.add_edge(i, j, cap, rev_cap);
      m_arcs.insert(m_arcs.end(), {{i, j, cap}, {j, i, rev_cap}});
    }
  }

  int size() const { return m_size; }

  void addTerminals(Dice& dice, int i) {
    const int source_cap = dice.between(-2, 6);
    // Equal capacities in a third of the cases cancel out and leave ties between cuts. Repeated
    // calls for a node add up, in the graph as in the record.
    const int sink_cap = dice.oneIn(3) ? source_cap : dice.between(-2, 6);
    graph.add_tweights(i, source_cap, sink_cap);
    m_arcs.insert(m_arcs.end(), {{kSource, i, source_cap}, {i, kSink, sink_cap}});
  }

  /// The nodes, as bits, that report the sink's side.
  unsigned sinkSide(IntGraph::termtype default_side) const {
    unsigned bits = 0;
    for (int i = 0; i < m_size; ++i) bits |= graph.what_segment(i, default_side) << i;
    return bits;
  }

  void expectMinimumCut(long long flow) const {
    const Optimum best = searchAll(m_size, [&](unsigned sink_side) {
      // A set bit means the sink's side. The sink's own bit is forced on, and the source's bit is
      // never set, as nodes use only bits 0 to 8.
      sink_side |= 1U << kSink;
      long long cut = 0;
      for (const auto& [from, to, cap] : m_arcs) {
        if (!bit(sink_side, from) && bit(sink_side, to)) cut += cap;
      }
      return cut;
    });
    EXPECT_EQ(flow, best.value);
    // Nodes that may go to either side report the default. With SOURCE, only those on the sink's
    // side in every minimum cut are left; with SINK, those in at least one.
    EXPECT_EQ(sinkSide(IntGraph::SOURCE), best.always_one);
    EXPECT_EQ(sinkSide(IntGraph::SINK), best.ever_one);
  }

  IntGraph graph{0, 0};

 private:
  static constexpr int kSource = 30;
  static constexpr int kSink = 31;

  int m_size;
  std::vector<std::array<int, 3>> m_arcs;
};

TEST(Graph, FlowAndSidesMatchExhaustiveSearch) {
  for (int seed = 0; seed < 1000 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    Dice dice(seed);
    RecordedGraph recorded(dice);
    recorded.expectMinimumCut(recorded.graph.maxflow());
    // A second call must return the same total again.
    recorded.expectMinimumCut(recorded.graph.maxflow());
  }
}

TEST(Graph, ReusedTreesGiveTheSameCutsAndListEveryNodeThatChanged) {
  for (int seed = 0; seed < 100 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    Dice dice(seed);
    RecordedGraph recorded(dice);
    // Needed before the loop, because trees cannot be reused in a first call.
    recorded.graph.maxflow();
    const unsigned first_sides = recorded.sinkSide(IntGraph::SOURCE);

    // Never emptied between rounds, so it gathers all changes since the first flow. Two items per
    // block make it grow.
    Block<int> changed_list(2);
    for (int round = 0; round < 70; ++round) {  // Long enough for the orphan pool to be renewed.
      for (int changes = dice.between(0, 3); changes > 0; --changes) {
        const int i = dice.between(0, recorded.size() - 1);
        recorded.addTerminals(dice, i);
        // A node whose terminal capacities changed must be queued, or the reused trees would not
        // take the change into account.
        recorded.graph.queue_node(i);
      }
      recorded.expectMinimumCut(recorded.graph.maxflow(true, &changed_list));

      unsigned listed = 0;
      for (const int i : changed_list.items()) {
        EXPECT_FALSE(bit(listed, i)) << "listed twice: " << i;
        listed |= 1U << i;
      }
      // The exclusive or marks nodes whose side differs from the first cut, and each must be
      // listed. A listed node may have returned to its old side.
      EXPECT_EQ((first_sides ^ recorded.sinkSide(IntGraph::SOURCE)) & ~listed, 0);
    }
  }
}

TEST(Graph, GrowsBeyondItsReserveAndSumsFlowInSixtyFourBits) {
  constexpr int kLarge = 2'000'000'000;
  IntGraph graph(0, 0);
  for (int path = 0; path < 300; ++path) {
    // Returns the first of the two new nodes. Each pair forms a separate path from source to sink
    // that carries 2,000,000,000, and 300 of them make 600,000,000,000.
    const int first = graph.add_node(2);
    graph.add_tweights(first, kLarge, 0);
    graph.add_tweights(first + 1, 0, kLarge);
    graph.add_edge(first, first + 1, kLarge, 0);
  }
  EXPECT_EQ(graph.maxflow(), 300LL * kLarge);
}

TEST(Graph, MisuseIsReported) {
  // Throwing from the error function lets the test go on after an error; without such a function,
  // the process ends with status 1.
  IntGraph graph(2, 1, [](const char* message) { throw GCException(message); });
  graph.add_node(2);
  Block<int> list(1);
  EXPECT_EQ(errorOf([&] { graph.maxflow(true); }),
            "reuse_trees cannot be used in the first call to maxflow()!");
  EXPECT_EQ(errorOf([&] { graph.maxflow(false, &list); }),
            "changed_list cannot be used without reuse_trees!");
  EXPECT_EQ(outcomeOf([] { IntGraph(1, 1).maxflow(true); }).status, 1);
  EXPECT_DEATH(graph.add_edge(0, 0, 1, 1), "_i != _j");
  EXPECT_DEATH(graph.add_edge(0, 1, 1, -1), "rev_cap >= 0");
}

TEST(DBlock, HandsOutDistinctItemsAndReusesThoseGivenBack) {
  DBlock<long> pool(3);
  std::set<long*> items;
  // Ten items from blocks of three make the pool allocate several blocks. Writing to each one also
  // touches its memory.
  for (long i = 0; i < 10; ++i) items.insert(&(*pool.New() = i));
  EXPECT_EQ(items.size(), 10);
  pool.Delete(*items.begin());
  // The item given back last is handed out first.
  EXPECT_EQ(pool.New(), *items.begin());
}

TEST(Energy, MinimumAndTiesMatchExhaustiveSearch) {
  constexpr int kVariables = 7;
  for (int seed = 0; seed < 500; ++seed) {
    Dice dice(seed);
    Energy<int, int, long long> energy(kVariables, 0);
    energy.add_variable(kVariables);
    std::vector<std::function<int(unsigned)>> terms;
    for (int x = 0; x < kVariables; ++x) {
      const int y = (x + dice.between(1, kVariables - 1)) % kVariables;
      const int unary = dice.between(-3, 3);
      std::array pair = {dice.between(-3, 3), dice.between(-3, 3), dice.between(-3, 3), 0};
      // Keeps pair[0] + pair[3] <= pair[1] + pair[2], without which a minimum cut cannot represent
      // the term. For 1, 2 and 3 the last value is 4 less 0 to 3.
      pair[3] = pair[1] + pair[2] - pair[0] - dice.between(0, 3);
      energy.add_term1(x, 1, unary);
      energy.add_term2(x, y, pair[0], pair[1], pair[2], pair[3]);
      terms.emplace_back([=](unsigned bits) {
        // The values are ordered 00, 01, 10, 11 with x as the high bit, as add_term2 takes them.
        return (bit(bits, x) ? unary : 1) + pair[(bits >> x & 1) * 2 + (bits >> y & 1)];
      });
    }

    const Optimum best = searchAll(kVariables, [&](unsigned bits) {
      long long sum = 0;
      for (const auto& term : terms) sum += term(bits);
      return sum;
    });
    ASSERT_EQ(energy.minimize(), best.value) << "seed " << seed;
    for (int x = 0; x < kVariables; ++x) {
      // A variable is 1 only if it is 1 in every minimum, so ties go to 0.
      ASSERT_EQ(energy.get_var(x), bit(best.always_one, x)) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace grainprop
