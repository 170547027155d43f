/// The greedy solver, for data costs and costs of single labels without neighbours.
#pragma once

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "optimizer/GCMinimizer.h"
#include "optimizer/greedy_iter.h"

namespace grainprop {

/// Overwrites the labelling: starts with the best single label and adds the label that saves most,
/// until none saves anything. Ties go to the label that stands first.
template <typename T>
class GCMinimizer::GreedySolver {
 public:
  explicit GreedySolver(GCMinimizer& gc)
      : m_gc(gc),
        m_cursor(gc.dataCosts<T>(), gc.m_num_sites),
        m_estimates(gc.m_num_labels),
        m_order(gc.m_num_labels) {
    std::iota(m_order.begin(), m_order.end(), 0);
  }

  /// Returns its estimate of the energy, which still charges for labels that lost all their sites.
  EnergyType run() {
    long long start = m_gc.statusClock();
    assignFirstLabel(chooseFirstLabel());
    finishStep(m_gc.m_num_sites, start);

    while (true) {
      checkInterrupt();
      start = m_gc.statusClock();
      const int position = chooseNextLabel();
      if (position < m_num_added) return m_estimates[lastAdded()];
      finishStep(addLabel(position), start);
    }
  }

 private:
  LabelID lastAdded() const { return m_order[m_num_added - 1]; }

  LabelID chooseFirstLabel() {
    LabelID best = 0;
    for (LabelID label = 0; label < m_gc.m_num_labels; ++label) {
      m_cursor.start(&label, 1);
      const EnergyType infeasible_sites = m_gc.m_num_sites - m_cursor.feasibleSites();
      EnergyType& estimate = m_estimates[label];
      estimate = m_gc.labelCostOf(label) + infeasible_sites * GC_MAX_ENERGYTERM;
      for (; !m_cursor.done(); ++m_cursor) {
        const EnergyTermType cost = m_cursor.compute();
        checkDataCost(cost);
        estimate += cost;
        if (estimate > m_estimates[best]) break;
      }
      if (estimate < m_estimates[best]) best = label;
    }
    return best;
  }

  void assignFirstLabel(LabelID label) {
    std::swap(m_order[m_num_added++], m_order[label]);
    std::ranges::fill(m_gc.m_site_labels, label);
    m_gc.updateLabelingDataCosts<T>();
  }

  /// The position in `m_order` of the best candidate, or of the last label added if none beats it.
  int chooseNextLabel() {
    const auto candidates = std::span(m_order).subspan(m_num_added);
    for (const LabelID label : candidates) {
      m_estimates[label] = m_estimates[lastAdded()] + m_gc.labelCostOf(label);
    }
    m_cursor.start(candidates.data(), static_cast<int>(candidates.size()));
    for (; !m_cursor.done(); ++m_cursor) {
      const EnergyType cost = m_cursor.compute();
      const EnergyType change = cost - m_gc.m_site_data_cost[m_cursor.site()];
      if (change < 0) m_estimates[m_cursor.label()] += change;
    }

    int best = m_num_added - 1;
    for (int position = m_num_added; position < m_gc.m_num_labels; ++position) {
      if (m_estimates[m_order[position]] < m_estimates[m_order[best]]) best = position;
    }
    return best;
  }

  /// Gives the candidate at `position` the sites where it is cheaper. Returns how many it tried.
  SiteID addLabel(int position) {
    const LabelID label = m_order[position];
    std::swap(m_order[m_num_added++], m_order[position]);
    m_cursor.start(&label, 1);
    const SiteID feasible_sites = m_cursor.feasibleSites();
    for (; !m_cursor.done(); ++m_cursor) {
      const SiteID site = m_cursor.site();
      if (const EnergyTermType cost = m_cursor.compute(); cost < m_gc.m_site_data_cost[site]) {
        m_gc.m_site_labels[site] = label;
        m_gc.m_site_data_cost[site] = cost;
      }
    }
    return feasible_sites;
  }

  void finishStep(SiteID num_vars, long long start) {
    m_gc.labelingChanged();
    m_gc.updateLabelingInfo(/*counts=*/true, /*active_flags=*/true, /*data_costs=*/false);
    m_gc.printStatus2(lastAdded(), kNoLabel, num_vars, start);
  }

  GCMinimizer& m_gc;
  GreedyIter<T> m_cursor;
  std::vector<EnergyType> m_estimates;  ///< Per label: the energy once it is added.
  std::vector<LabelID> m_order;         ///< The labels added so far, then the candidates.
  int m_num_added = 0;
};

/// Keeps the greedy labelling if its estimate beats the labelling in place. Returns the energy.
template <typename T>
GCMinimizer::EnergyType GCMinimizer::solveGreedy() {
  printStatus1("starting greedy algorithm (1 cycle only)");
  const EnergyType old_energy = compute_energy();
  const std::vector<LabelID> old_labels = m_site_labels;

  const long long start = statusClock();
  if (GreedySolver<T>(*this).run() >= old_energy) replaceLabeling(old_labels);
  const EnergyType energy = compute_energy();
  printStatus1(1, false, start);
  return energy;
}

}  // namespace grainprop
