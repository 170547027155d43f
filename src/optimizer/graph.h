/// Maximum flow and minimum cut between a source and a sink.
///
///     Graph<int, int, long long> graph(2, 1);
///     graph.add_node(2);
///     graph.add_tweights(0, 4, 0);
///     graph.add_tweights(1, 0, 5);
///     graph.add_edge(0, 1, 3, 0);
///     graph.maxflow();        // 3
///     graph.what_segment(1);  // SINK
///
/// This file builds the graph; maxflow.h holds the search.
#pragma once

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>
#include <vector>

#include "optimizer/block.h"

namespace grainprop {

/// `captype` holds the capacity of an arc, `tcaptype` that of a link to a terminal and `flowtype`
/// the total flow. Sums are not tested for overflow.
template <typename captype, typename tcaptype, typename flowtype>
class Graph {
 public:
  using node_id = int;
  enum termtype { SOURCE = 0, SINK = 1 };

  /// An empty graph. The reserves are only estimates: it grows as needed.
  Graph(int node_reserve, int edge_reserve, ErrorFunction error_fn = nullptr) : error_fn(error_fn) {
    allocate_or_report(error_fn, [&] {
      nodes.reserve(std::max(node_reserve, MIN_RESERVE));
      arcs.reserve(std::size_t{2} * std::max(edge_reserve, MIN_RESERVE));
    });
  }

  /// Appends `num` nodes and returns the first.
  node_id add_node(int num = 1) {
    assert(num > 0);
    if (nodes.size() + num > nodes.capacity()) reallocate_nodes(num);
    nodes.resize(nodes.size() + num);
    node_num += num;
    return node_num - num;
  }

  /// Adds an arc from `_i` to `_j` with capacity `cap`, and one back with `rev_cap`. Not allowed
  /// between two calls of `maxflow` that share their trees.
  void add_edge(node_id _i, node_id _j, captype cap, captype rev_cap) {
    assert(_i >= 0 && _i < node_num);
    assert(_j >= 0 && _j < node_num);
    assert(_i != _j);
    assert(cap >= 0);
    assert(rev_cap >= 0);
    if (arcs.size() + 2 > arcs.capacity()) reallocate_arcs();
    add_arc(_i, _j, cap);
    add_arc(_j, _i, rev_cap);
  }

  /// Adds to the capacities from the source to `i` and from `i` to the sink. Either may be
  /// negative.
  void add_tweights(node_id i, tcaptype source_cap, tcaptype sink_cap) {
    assert(i >= 0 && i < node_num);
    tcaptype& terminal_cap = nodes[i].terminal_cap;
    source_cap += std::max<tcaptype>(terminal_cap, 0);
    sink_cap -= std::min<tcaptype>(terminal_cap, 0);
    total_flow += std::min(source_cap, sink_cap);
    terminal_cap = source_cap - sink_cap;
  }

  /// Returns the maximum flow.
  ///
  /// A later call can save work with `reuse_trees`, if every node whose terminal capacities changed
  /// since was passed to `queue_node`. Such a call adds the nodes that may have changed sides to
  /// `changed_list`, each only once until the next call without reuse.
  flowtype maxflow(bool reuse_trees = false, Block<node_id>* changed_list = nullptr);

  /// Has the next `maxflow` with `reuse_trees` look at node `i` again.
  void queue_node(node_id i) {
    assert(i >= 0 && i < node_num);
    set_active(i);
    nodes[i].marked = true;
  }

  /// After `maxflow`: `SINK` if the sink can still be reached from `i`, `SOURCE` if `i` can still
  /// be reached from the source, and `default_side` if neither holds.
  termtype what_segment(node_id i, termtype default_side = SOURCE) const {
    if (nodes[i].tree_arc == NONE) return default_side;
    return nodes[i].in_sink_tree ? SINK : SOURCE;
  }

 private:
  using arc_id = int;

  static constexpr int MIN_RESERVE = 16;
  static constexpr int ORPHAN_CHUNK_ITEMS = 128;
  static constexpr int POOL_RESET_PERIOD = 64;
  static constexpr int DEPTH_INFINITE = std::numeric_limits<int>::max();

  static constexpr int NONE = -1;            ///< No node, or no arc.
  static constexpr arc_id TO_TERMINAL = -2;  ///< The `tree_arc` of a root.
  static constexpr arc_id ORPHANED = -3;     ///< The `tree_arc` of a node in the orphan list.

  struct node {
    arc_id first_out = NONE;    ///< The newest outgoing arc.
    arc_id tree_arc = NONE;     ///< The arc to the parent; `NONE` for a node in no tree.
    node_id queue_next = NONE;  ///< The last of a queue names itself; `NONE` outside the queues.
    int stamp = 0;              ///< The `stamp_clock` at which `depth` was last confirmed.
    int depth = 0;              ///< The number of tree links to the terminal.
    bool in_sink_tree = false;  ///< Meaningful only for a node in a tree.
    bool marked = false;        ///< Queued by the caller, to be looked at again.
    bool in_changed_list = false;
    tcaptype terminal_cap = 0;  ///< What is left: from the source if positive, else to the sink.
  };

  struct arc {
    node_id target;
    arc_id next_out;
    captype residual;
  };

  /// An entry of the orphan list.
  struct nodeptr {
    node_id orphan_node;
    nodeptr* next_entry;
  };

  /// The two arcs of an edge stand side by side.
  static arc_id reverse(arc_id a) { return a ^ 1; }

  void add_arc(node_id from, node_id to, captype cap) {
    arcs.push_back({to, nodes[from].first_out, cap});
    nodes[from].first_out = static_cast<arc_id>(arcs.size() - 1);
  }

  /// Grows `array` by half, and at least so that `num` more elements fit.
  template <typename T>
  void grow(std::vector<T>& array, int num) {
    const std::size_t wanted = std::max(array.capacity() * 3 / 2, array.size() + num);
    allocate_or_report(error_fn, [&] { array.reserve(wanted); });
  }
  void reallocate_nodes(int num) { grow(nodes, num); }
  void reallocate_arcs() { grow(arcs, 2); }

  // The search. The two trees mirror each other, so what works on one takes it as `side`.

  /// Of the edge whose arc `down` leads from a parent to its child, the arc that flow takes.
  template <termtype side>
  static arc_id flow_arc(arc_id down) {
    return side == SOURCE ? down : reverse(down);
  }
  template <termtype side>
  bool can_carry(arc_id down) const {
    return arcs[flow_arc<side>(down)].residual != 0;
  }
  template <termtype side>
  static bool in_tree(const node& n) {
    return n.tree_arc != NONE && n.in_sink_tree == (side == SINK);
  }
  node_id parent(node_id i) const { return arcs[nodes[i].tree_arc].target; }

  void maxflow_init();
  void maxflow_reuse_trees_init();
  template <termtype side>
  void make_root(node_id k);

  void clear_queues();
  void set_active(node_id k);
  node_id next_active();
  void add_to_changed_list(node_id k);

  template <termtype side>
  arc_id grow_tree(node_id i);
  void augment(arc_id middle);
  template <termtype side>
  captype bottleneck(node_id k, captype limit) const;
  template <termtype side>
  void push_along_tree(node_id k, captype amount);
  void push(arc_id a, captype amount);

  nodeptr* new_orphan(node_id k, nodeptr* next_entry);
  void set_orphan_front(node_id k);
  void set_orphan_rear(node_id k);
  void adopt_orphans();
  void drain_orphan_list();
  void process_source_orphan(node_id k) { process_orphan<SOURCE>(k); }
  void process_sink_orphan(node_id k) { process_orphan<SINK>(k); }
  template <termtype side>
  void process_orphan(node_id k);
  template <termtype side>
  void set_free(node_id k);
  int confirm_depth(node_id j);

  std::vector<node> nodes;
  std::vector<arc> arcs;
  int node_num = 0;
  std::optional<DBlock<nodeptr>> orphan_pool;  ///< Outlives a `maxflow` only if it reused trees.
  ErrorFunction error_fn;
  flowtype total_flow = 0;
  int maxflow_calls = 0;
  Block<node_id>* changed_block = nullptr;  ///< The caller's.
  node_id active_head[2] = {NONE, NONE};    ///< Nodes leave queue 0 and join queue 1.
  node_id active_tail[2] = {NONE, NONE};
  nodeptr* orphan_head = nullptr;
  nodeptr* orphan_tail = nullptr;
  int stamp_clock = 0;  ///< Advances after every growth step.
};

}  // namespace grainprop

#include "optimizer/maxflow.h"
