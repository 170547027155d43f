/// What swap and expansion moves share: their scopes, and the way they add terms.
#pragma once

#include <algorithm>
#include <utility>

#include "optimizer/GCMinimizer.h"
#include "optimizer/swap_shortcut.h"

namespace grainprop {

/// Puts the move counters back when cycles end, normally or by an exception, and drops the shortcut
/// when the outermost do.
class GCMinimizer::CycleScope {
 public:
  explicit CycleScope(GCMinimizer& gc) : m_gc(gc), m_outer_moves_in_cycle(gc.m_moves_in_cycle) {}
  CycleScope(const CycleScope&) = delete;
  CycleScope& operator=(const CycleScope&) = delete;
  ~CycleScope() {
    m_gc.m_moves_in_cycle = m_outer_moves_in_cycle;
    m_gc.m_moves_done = 0;
    if (m_outer_moves_in_cycle == 0) m_gc.m_shortcut.reset();
  }

 private:
  GCMinimizer& m_gc;
  long long m_outer_moves_in_cycle;
};

/// One move: its energy, and a variable in it for each of its sites for as long as the scope lasts.
class GCMinimizer::MoveScope {
 public:
  /// `active_sites` must not be empty.
  MoveScope(GCMinimizer& gc, Sites active_sites)
      : energy(static_cast<int>(active_sites.size()) + gc.m_num_label_costs,
               expectedEdges(gc, active_sites), handleError),
        m_gc(gc),
        m_active_sites(active_sites) {
    VarID variable = energy.add_variable(static_cast<int>(active_sites.size()));
    for (const SiteID site : active_sites) gc.m_site_var[site] = variable++;
    gc.m_move_base_energy = 0;
  }
  MoveScope(const MoveScope&) = delete;
  MoveScope& operator=(const MoveScope&) = delete;
  ~MoveScope() {
    for (const SiteID site : m_active_sites) m_gc.m_site_var[site] = kNoVariable;
  }

  /// Makes the cut and returns its value.
  EnergyType minimize() {
    checkInterrupt();
    const EnergyType value = energy.minimize();
    checkInterrupt();
    return value;
  }

  MoveEnergy energy;

 private:
  /// One for each pair of sites, and one from each site to a label cost.
  static int expectedEdges(const GCMinimizer& gc, Sites active_sites) {
    long long neighbors = 0;
    for (const SiteID site : active_sites) neighbors += gc.m_neighbor_count[site];
    return static_cast<int>(neighbors / 2 + (gc.m_label_costs ? std::ssize(active_sites) : 0));
  }

  GCMinimizer& m_gc;
  Sites m_active_sites;
};

/// Calls `visit(neighbor, weight)` for each neighbour of `site`.
template <typename Visit>
void GCMinimizer::forEachNeighbor(SiteID site, Visit visit) const {
  SiteID count = 0;
  const SiteID* neighbors = nullptr;
  const EnergyTermType* weights = nullptr;
  giveNeighborInfo(site, count, neighbors, weights);
  for (SiteID k = 0; k < count; ++k) visit(neighbors[k], weights[k]);
}

/// V of a pair whose sites may come in either order. It is asked with the larger site first, so
/// that the moves and the energy agree on it even where it is not symmetric.
template <typename T>
GCMinimizer::EnergyTermType GCMinimizer::smoothCost(SiteID site1, SiteID site2, LabelID label1,
                                                    LabelID label2) {
  if (site1 < site2) {
    std::swap(site1, site2);
    std::swap(label1, label2);
  }
  return smoothCosts<T>().compute(site1, site2, label1, label2);
}

inline void GCMinimizer::checkSmoothTerm(std::initializer_list<EnergyTermType> costs,
                                         EnergyTermType weight) {
  constexpr const char* kCostTooLarge =
      "Smooth cost term was larger than GC_MAX_ENERGYTERM; danger of integer overflow.";
  if (std::max(costs) > GC_MAX_ENERGYTERM) handleError(kCostTooLarge);
  if (weight == 1) return;
  if (weight > GC_MAX_ENERGYTERM) {
    handleError("Smoothness weight was larger than GC_MAX_ENERGYTERM; danger of integer overflow.");
  }
  for (const EnergyType cost : costs) {
    if (!std::in_range<EnergyTermType>(cost * weight)) handleError(kCostTooLarge);
  }
}

/// A data term.
inline void GCMinimizer::addterm1_checked(MoveEnergy& energy, VarID i, EnergyTermType e0,
                                          EnergyTermType e1) {
  if (e0 > GC_MAX_ENERGYTERM || e1 > GC_MAX_ENERGYTERM) {
    handleError("Data cost term was larger than GC_MAX_ENERGYTERM; danger of integer overflow.");
  }
  m_move_base_energy += e1;
  energy.add_term1(i, e0, e1);
}

/// A smoothness term with a neighbour outside the move.
inline void GCMinimizer::addterm1_checked(MoveEnergy& energy, VarID i, EnergyTermType e0,
                                          EnergyTermType e1, EnergyTermType weight) {
  checkSmoothTerm({e0, e1}, weight);
  const EnergyType w = weight;
  m_move_base_energy += e1 * w;
  energy.add_term1(i, e0 * w, e1 * w);
}

/// A smoothness term between two sites of the move.
inline void GCMinimizer::addterm2_checked(MoveEnergy& energy, VarID i, VarID j, EnergyTermType e00,
                                          EnergyTermType e01, EnergyTermType e10,
                                          EnergyTermType e11, EnergyTermType weight) {
  checkSmoothTerm({e00, e01, e10, e11}, weight);
  if (EnergyType{e00} + e11 > EnergyType{e01} + e10) {
    handleError(
        "Non-submodular expansion term detected; smooth costs must be a metric for expansion");
  }
  const EnergyType w = weight;
  m_move_base_energy += e11 * w;
  energy.add_term2(i, j, e00 * w, e01 * w, e10 * w, e11 * w);
}

/// Adds all smoothness terms of a move in which `choicesOf(site)` is the pair of labels that the
/// values 0 and 1 of the site's variable stand for. A pair of sites is added from the larger one.
///
/// A caller's cost function can tell the order in which it is asked, so that order is fixed.
template <typename T, typename Choices>
void GCMinimizer::addSmoothTerms(MoveEnergy& energy, Sites active_sites, Choices choicesOf) {
  for (auto i = static_cast<VarID>(active_sites.size()) - 1; i >= 0; --i) {
    const SiteID site = active_sites[i];
    forEachNeighbor(site, [&](SiteID other, EnergyTermType weight) {
      const auto [label0, label1] = choicesOf(site);
      const VarID j = m_site_var[other];
      if (j == kNoVariable) {
        const EnergyTermType e1 = smoothCost<T>(site, other, label1, m_site_labels[other]);
        const EnergyTermType e0 = smoothCost<T>(site, other, label0, m_site_labels[other]);
        addterm1_checked(energy, i, e0, e1, weight);
      } else if (other < site) {
        const auto [other0, other1] = choicesOf(other);
        const EnergyTermType e11 = smoothCost<T>(site, other, label1, other1);
        const EnergyTermType e10 = smoothCost<T>(site, other, label1, other0);
        const EnergyTermType e01 = smoothCost<T>(site, other, label0, other1);
        const EnergyTermType e00 = smoothCost<T>(site, other, label0, other0);
        addterm2_checked(energy, i, j, e00, e01, e10, e11, weight);
      }
    });
  }
}

}  // namespace grainprop
