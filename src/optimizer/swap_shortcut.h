#pragma once

#include <vector>

#include "optimizer/GCMinimizer.h"

namespace grainprop {

/// Finds the few sites that a swap move can change, when costs are as `assumeBoundaryCosts` says.
///
/// Call a label forbidden at a site if it costs `GC_MAX_ENERGYTERM` or more there, and suppose that
/// the terms which touch the sites of alpha and beta now sum to less than that. No term is
/// negative, so a choice that puts any site on a forbidden label is worse than changing nothing. In
/// every best choice, then, a site that does not allow both labels keeps its own. A move over the
/// remaining sites has the same best choices, and so breaks ties the same way.
class GCMinimizer::SwapShortcut {
 public:
  /// The data costs must be an array. From here on, only `relabel` may change the labelling.
  explicit SwapShortcut(GCMinimizer& gc);

  /// Whether the move may be confined to the `contestedSites`.
  bool holdsFor(LabelID alpha, LabelID beta) const {
    return m_label_energy[alpha] + m_label_energy[beta] < GC_MAX_ENERGYTERM;
  }

  /// The sites that have one of the two labels and allow both, ascending.
  std::vector<SiteID> contestedSites(LabelID alpha, LabelID beta) const;

  /// Whether all `sites` have `alpha`, and no term would fall if any of them took `beta`. Changing
  /// nothing is then a best choice, and the one that wins every tie.
  bool settledOnAlpha(Sites sites, LabelID alpha, LabelID beta) const;

  /// Changes the label of `site`, and keeps the energies and the data-cost cache current.
  void relabel(SiteID site, LabelID label);

  /// The data and smoothness energy.
  EnergyType energy() const { return m_energy; }

 private:
  /// The sites from `begin` up to, but without, `end`.
  struct Run {
    SiteID begin;
    SiteID end;
  };

  void findAllowedRuns();
  void bookSite(SiteID site, EnergyType sign);
  void bookPair(SiteID site, SiteID other, EnergyType weight);
  EnergyTermType pairCost(SiteID site, SiteID other, LabelID label) const;

  GCMinimizer& m_gc;
  const DataCostFnFromArray& m_costs;
  const std::span<LabelID> m_labels;
  std::vector<std::vector<Run>> m_allowed;  ///< Per label, ascending.
  std::vector<EnergyType> m_label_energy;   ///< Per label: the sum of the terms that touch it.
  EnergyType m_energy = 0;
};

}  // namespace grainprop
