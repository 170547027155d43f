/// The search of `Graph::maxflow`.
///
/// One tree grows from the source and one from the sink, along arcs with capacity left. Where they
/// touch, flow is pushed along the path from root to root. A node whose link to its parent fills up
/// is an orphan: it looks for another parent in its tree, or is set free. When neither tree can
/// grow, the flow is maximal.
#pragma once

#include <algorithm>
#include <utility>

#include "optimizer/graph.h"

namespace grainprop {

template <typename captype, typename tcaptype, typename flowtype>
flowtype Graph<captype, tcaptype, flowtype>::maxflow(bool reuse_trees,
                                                     Block<node_id>* changed_list) {
  if (!orphan_pool) orphan_pool.emplace(ORPHAN_CHUNK_ITEMS, error_fn);
  changed_block = changed_list;
  if (maxflow_calls == 0 && reuse_trees) {
    report_error(error_fn, "reuse_trees cannot be used in the first call to maxflow()!");
  }
  if (changed_list && !reuse_trees) {
    report_error(error_fn, "changed_list cannot be used without reuse_trees!");
  }

  if (reuse_trees) {
    maxflow_reuse_trees_init();
  } else {
    maxflow_init();
  }

  for (node_id i = next_active(); i != NONE; i = next_active()) {
    node& current = nodes[i];
    while (current.tree_arc != NONE) {
      const arc_id middle = current.in_sink_tree ? grow_tree<SINK>(i) : grow_tree<SOURCE>(i);
      ++stamp_clock;
      if (middle == NONE) break;

      current.queue_next = i;  // It gets another turn anyway, so let it pass for queued.
      augment(middle);
      adopt_orphans();
      current.queue_next = NONE;
    }
  }

  if (!reuse_trees || maxflow_calls % POOL_RESET_PERIOD == 0) orphan_pool.reset();
  ++maxflow_calls;
  return total_flow;
}

// Planting the trees ----------------------------------------------------------------------------

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::maxflow_init() {
  clear_queues();
  stamp_clock = 0;
  for (node_id i = 0; i < node_num; ++i) {
    node& n = nodes[i];
    n = {.first_out = n.first_out, .terminal_cap = n.terminal_cap};
    if (n.terminal_cap == 0) continue;
    n.in_sink_tree = n.terminal_cap < 0;
    n.tree_arc = TO_TERMINAL;
    n.depth = 1;
    set_active(i);
  }
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::maxflow_reuse_trees_init() {
  node_id next = active_head[1];
  clear_queues();
  ++stamp_clock;
  while (next != NONE) {
    const node_id k = next;
    node& n = nodes[k];
    next = n.queue_next == k ? NONE : n.queue_next;
    n.queue_next = NONE;
    n.marked = false;
    set_active(k);

    if (n.terminal_cap > 0) {
      make_root<SOURCE>(k);
    } else if (n.terminal_cap < 0) {
      make_root<SINK>(k);
    } else if (n.tree_arc != NONE) {
      set_orphan_rear(k);
    }
  }
  drain_orphan_list();
}

template <typename captype, typename tcaptype, typename flowtype>
template <typename Graph<captype, tcaptype, flowtype>::termtype side>
void Graph<captype, tcaptype, flowtype>::make_root(node_id k) {
  constexpr termtype other_side = side == SOURCE ? SINK : SOURCE;
  node& root = nodes[k];
  if (!in_tree<side>(root)) {
    root.in_sink_tree = side == SINK;
    for (arc_id a = root.first_out; a != NONE; a = arcs[a].next_out) {
      const node_id j = arcs[a].target;
      if (nodes[j].marked) continue;  // Its own turn is still to come.
      if (nodes[j].tree_arc == reverse(a)) set_orphan_rear(j);
      if (in_tree<other_side>(nodes[j]) && can_carry<side>(a)) set_active(j);
    }
    add_to_changed_list(k);
  }
  root.tree_arc = TO_TERMINAL;
  root.stamp = stamp_clock;
  root.depth = 1;
}

// The queues of active nodes, and the changed list ----------------------------------------------

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::clear_queues() {
  active_head[0] = active_tail[0] = active_head[1] = active_tail[1] = NONE;
  orphan_head = orphan_tail = nullptr;
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::set_active(node_id k) {
  if (nodes[k].queue_next != NONE) return;
  (active_tail[1] == NONE ? active_head[1] : nodes[active_tail[1]].queue_next) = k;
  active_tail[1] = k;
  nodes[k].queue_next = k;
}

template <typename captype, typename tcaptype, typename flowtype>
auto Graph<captype, tcaptype, flowtype>::next_active() -> node_id {
  while (true) {
    if (active_head[0] == NONE) {
      active_head[0] = std::exchange(active_head[1], NONE);
      active_tail[0] = std::exchange(active_tail[1], NONE);
    }
    const node_id k = active_head[0];
    if (k == NONE) return NONE;

    active_head[0] = std::exchange(nodes[k].queue_next, NONE);
    if (active_head[0] == k) active_head[0] = active_tail[0] = NONE;
    if (nodes[k].tree_arc != NONE) return k;  // Otherwise it was set free while it waited.
  }
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::add_to_changed_list(node_id k) {
  if (!changed_block || nodes[k].in_changed_list) return;
  *changed_block->New(1) = k;
  nodes[k].in_changed_list = true;
}

// Growth and augmentation -----------------------------------------------------------------------

/// Makes the free neighbours of `i` its children. Stops at a neighbour in the other tree and
/// returns the arc between the two that leads towards the sink; `NONE` if there is none.
template <typename captype, typename tcaptype, typename flowtype>
template <typename Graph<captype, tcaptype, flowtype>::termtype side>
auto Graph<captype, tcaptype, flowtype>::grow_tree(node_id i) -> arc_id {
  const node& from = nodes[i];
  for (arc_id a = from.first_out; a != NONE; a = arcs[a].next_out) {
    if (!can_carry<side>(a)) continue;
    const node_id j = arcs[a].target;
    node& to = nodes[j];
    if (to.tree_arc == NONE) {
      to.in_sink_tree = side == SINK;
      set_active(j);
      add_to_changed_list(j);
    } else if (!in_tree<side>(to)) {
      return flow_arc<side>(a);
    } else if (to.stamp > from.stamp || to.depth <= from.depth) {
      continue;  // Its way to the terminal would be no shorter through `i`.
    }
    to.tree_arc = reverse(a);
    to.stamp = from.stamp;
    to.depth = from.depth + 1;
  }
  return NONE;
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::augment(arc_id middle) {
  const node_id source_end = arcs[reverse(middle)].target;
  const node_id sink_end = arcs[middle].target;
  const captype amount =
      bottleneck<SINK>(sink_end, bottleneck<SOURCE>(source_end, arcs[middle].residual));

  push(middle, amount);
  push_along_tree<SOURCE>(source_end, amount);
  push_along_tree<SINK>(sink_end, amount);
  total_flow += amount;
}

/// The most, up to `limit`, that can flow between `k` and its terminal.
template <typename captype, typename tcaptype, typename flowtype>
template <typename Graph<captype, tcaptype, flowtype>::termtype side>
captype Graph<captype, tcaptype, flowtype>::bottleneck(node_id k, captype limit) const {
  for (; nodes[k].tree_arc != TO_TERMINAL; k = parent(k)) {
    limit = std::min(limit, arcs[flow_arc<side>(reverse(nodes[k].tree_arc))].residual);
  }
  const tcaptype at_root = side == SOURCE ? nodes[k].terminal_cap : -nodes[k].terminal_cap;
  return at_root < limit ? static_cast<captype>(at_root) : limit;
}

template <typename captype, typename tcaptype, typename flowtype>
template <typename Graph<captype, tcaptype, flowtype>::termtype side>
void Graph<captype, tcaptype, flowtype>::push_along_tree(node_id k, captype amount) {
  for (arc_id up = nodes[k].tree_arc; up != TO_TERMINAL; up = nodes[k].tree_arc) {
    push(flow_arc<side>(reverse(up)), amount);
    if (!can_carry<side>(reverse(up))) set_orphan_front(k);
    k = arcs[up].target;
  }
  nodes[k].terminal_cap += side == SOURCE ? -amount : amount;
  if (nodes[k].terminal_cap == 0) set_orphan_front(k);
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::push(arc_id a, captype amount) {
  arcs[a].residual -= amount;
  arcs[reverse(a)].residual += amount;
}

// Adoption --------------------------------------------------------------------------------------

template <typename captype, typename tcaptype, typename flowtype>
auto Graph<captype, tcaptype, flowtype>::new_orphan(node_id k, nodeptr* next_entry) -> nodeptr* {
  nodes[k].tree_arc = ORPHANED;
  nodeptr* const entry = orphan_pool->New();
  *entry = {k, next_entry};
  return entry;
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::set_orphan_front(node_id k) {
  orphan_head = new_orphan(k, orphan_head);
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::set_orphan_rear(node_id k) {
  nodeptr* const entry = new_orphan(k, nullptr);
  (orphan_tail ? orphan_tail->next_entry : orphan_head) = entry;
  orphan_tail = entry;
}

/// Settles the orphans of an augmentation one at a time, each with all that it sets off.
template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::adopt_orphans() {
  while (orphan_head) {
    nodeptr* const others = std::exchange(orphan_head->next_entry, nullptr);
    drain_orphan_list();
    orphan_head = others;
  }
}

template <typename captype, typename tcaptype, typename flowtype>
void Graph<captype, tcaptype, flowtype>::drain_orphan_list() {
  while (orphan_head) {
    const node_id k = orphan_head->orphan_node;
    orphan_pool->Delete(std::exchange(orphan_head, orphan_head->next_entry));
    if (!orphan_head) orphan_tail = nullptr;

    if (nodes[k].in_sink_tree) {
      process_sink_orphan(k);
    } else {
      process_source_orphan(k);
    }
  }
}

/// Hangs `k` under the neighbour nearest to the terminal, the first on a tie, or sets it free.
template <typename captype, typename tcaptype, typename flowtype>
template <typename Graph<captype, tcaptype, flowtype>::termtype side>
void Graph<captype, tcaptype, flowtype>::process_orphan(node_id k) {
  arc_id best = NONE;
  int best_depth = DEPTH_INFINITE;
  for (arc_id a = nodes[k].first_out; a != NONE; a = arcs[a].next_out) {
    const node_id j = arcs[a].target;
    if (!can_carry<side>(reverse(a)) || !in_tree<side>(nodes[j])) continue;
    if (const int depth = confirm_depth(j); depth < best_depth) {
      best = a;
      best_depth = depth;
    }
  }

  if (best == NONE) return set_free<side>(k);
  nodes[k].tree_arc = best;
  nodes[k].stamp = stamp_clock;
  nodes[k].depth = best_depth + 1;
}

/// Takes `k` out of its tree. Its children become orphans, and its neighbours may grow into it.
template <typename captype, typename tcaptype, typename flowtype>
template <typename Graph<captype, tcaptype, flowtype>::termtype side>
void Graph<captype, tcaptype, flowtype>::set_free(node_id k) {
  nodes[k].tree_arc = NONE;
  add_to_changed_list(k);
  for (arc_id a = nodes[k].first_out; a != NONE; a = arcs[a].next_out) {
    const node_id j = arcs[a].target;
    if (!in_tree<side>(nodes[j])) continue;
    if (can_carry<side>(reverse(a))) set_active(j);
    if (nodes[j].tree_arc >= 0 && parent(j) == k) set_orphan_rear(j);
  }
}

/// The depth of `j`, or `DEPTH_INFINITE` if it hangs under an orphan. Stamps the path that it
/// walked, so that later orphans need not walk it again.
template <typename captype, typename tcaptype, typename flowtype>
int Graph<captype, tcaptype, flowtype>::confirm_depth(node_id j) {
  int depth = 0;
  node_id top = j;
  for (; nodes[top].stamp != stamp_clock; top = parent(top), ++depth) {
    if (nodes[top].tree_arc == ORPHANED) return DEPTH_INFINITE;
    if (nodes[top].tree_arc == TO_TERMINAL) {
      nodes[top].stamp = stamp_clock;
      nodes[top].depth = 1;
      break;
    }
  }
  depth += nodes[top].depth;

  for (int remaining = depth; j != top; j = parent(j), --remaining) {
    nodes[j].stamp = stamp_clock;
    nodes[j].depth = remaining;
  }
  return depth;
}

}  // namespace grainprop
