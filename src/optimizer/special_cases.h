/// Problems without neighbours, which need no cuts.
#pragma once

#include <vector>

#include "optimizer/GCMinimizer.h"
#include "optimizer/greedy.h"

namespace grainprop {

/// Returns whether the problem was solved here, and if so sets `energy`. An error leaves the
/// labelling as it was.
template <typename T>
bool GCMinimizer::solveSpecialCases(EnergyType& energy) {
  finalizeNeighbors();
  if (m_neighbor_total != 0 || (m_data_functor && hasSubsetCosts())) return false;

  const std::vector<LabelID> old_labels = m_site_labels;
  try {
    if (m_data_functor) {
      energy = m_label_costs ? solveGreedy<T>() : solveDataCostsOnly<T>();
    } else {
      energy = m_label_costs ? solveLabelCostsOnly() : 0;
    }
  } catch (...) {
    replaceLabeling(old_labels);
    throw;
  }
  return true;
}

/// Gives every site its cheapest label, the lowest on a tie.
template <typename T>
GCMinimizer::EnergyType GCMinimizer::solveDataCostsOnly() {
  T& costs = dataCosts<T>();
  std::vector<LabelID> labels(m_num_sites, 0);
  for (SiteID site = 0; site < m_num_sites; ++site) {
    EnergyTermType least = costs.compute(site, 0);
    for (LabelID label = 1; label < m_num_labels; ++label) {
      if (const EnergyTermType cost = costs.compute(site, label); cost < least) {
        least = cost;
        labels[site] = label;
      }
    }
    checkDataCost(least);
  }
  replaceLabeling(labels);
  return giveDataEnergy();
}

}  // namespace grainprop
