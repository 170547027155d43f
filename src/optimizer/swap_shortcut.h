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

  void relabel(SiteID site, LabelID label);

  EnergyType smoothEnergy() const { return m_smooth_energy; }

 private:
  /// The sites from `begin` up to, but without, `end`.
  struct Run {
    SiteID begin;
    SiteID end;
  };

  void findAllowedRuns();
  void bookPair(SiteID site, SiteID other, EnergyType weight);
  void bookSite(SiteID site, int sign);

  GCMinimizer& m_gc;
  std::vector<std::vector<Run>> m_allowed;  ///< Per label, ascending.
  std::vector<EnergyType> m_label_energy;   ///< Per label: the sum of the terms that touch it.
  EnergyType m_smooth_energy = 0;
};

}  // namespace grainprop
