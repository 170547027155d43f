/// The terms of a swap move. A variable's value 0 is alpha, and 1 is beta.
#pragma once

#include <utility>

#include "optimizer/GCMinimizer.h"
#include "optimizer/move.h"

namespace grainprop {

/// Unlike an expansion, a swap accepts data costs above `GC_MAX_ENERGYTERM`.
template <typename T>
void GCMinimizer::setupDataCostsSwap(LabelID alpha, LabelID beta, MoveEnergy& energy,
                                     Sites active_sites) {
  T& costs = dataCosts<T>();
  for (VarID i = 0; i < std::ssize(active_sites); ++i) {
    const EnergyTermType e1 = costs.compute(active_sites[i], beta);
    const EnergyTermType e0 = costs.compute(active_sites[i], alpha);
    energy.add_term1(i, e0, e1);
  }
}

template <typename T>
void GCMinimizer::setupSmoothCostsSwap(LabelID alpha, LabelID beta, MoveEnergy& energy,
                                       Sites active_sites) {
  if (!m_shortcut) {
    return addSmoothTerms<T>(energy, active_sites, [=](SiteID) { return std::pair(alpha, beta); });
  }

  // Boundary costs need no checks, and one of a pair's four costs tells the others.
  for (VarID i = 0; i < std::ssize(active_sites); ++i) {
    const SiteID site = active_sites[i];
    forEachNeighbor(site, [&](SiteID other, EnergyType weight) {
      if (const VarID j = m_site_var[other]; j == kNoVariable) {
        energy.add_term1(i, weight * smoothCost<T>(site, other, alpha, m_site_labels[other]),
                         weight * smoothCost<T>(site, other, beta, m_site_labels[other]));
      } else if (other < site) {
        const EnergyType term = weight * smoothCost<T>(site, other, alpha, beta);
        energy.add_edge(i, j, term, term);
      }
    });
  }
}

}  // namespace grainprop
