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
  addSmoothTerms<T>(energy, active_sites, [=](SiteID) { return std::pair(alpha, beta); });
}

}  // namespace grainprop
