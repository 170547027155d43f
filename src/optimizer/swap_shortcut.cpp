/*
 * Works out which sites a swap of two labels can change, from runs of allowed sites per label and
 * running energy sums. The constructor reads the cost array into the runs, then books the terms of
 * the current labelling. Later label changes must go through `relabel`, which keeps the sums in
 * step. The queries read the same labels and cached data costs, which belong to the minimizer.
 */
#include "optimizer/swap_shortcut.h"

#include <algorithm>

#include "optimizer/cost_functors.h"
#include "optimizer/move.h"

namespace grainprop {
namespace {

/// Calls `visit(index)`, ascending, for every entry that differs from the one `distance` before it.
/// Made for gigabytes in which few do: it skips whole blocks with vector instructions.
template <typename Visit>
void forEachChange(std::span<const int> values, std::size_t distance, Visit visit) {
  constexpr std::size_t kBlock = 16;
  const auto visitChanges = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (values[i] != values[i - distance]) visit(i);
    }
  };

  std::size_t block = distance;
  for (; block + kBlock <= values.size(); block += kBlock) {
    int differences = 0;
    for (std::size_t i = block; i < block + kBlock; ++i) {
      // The OR of the XORs is zero only if all 16 entries equal their counterparts, and needs no
      // branch.
      differences |= values[i] ^ values[i - distance];
    }
    if (differences != 0) visitChanges(block, block + kBlock);
  }
  visitChanges(block, values.size());
}

}  // namespace

GCMinimizer::SwapShortcut::SwapShortcut(GCMinimizer& gc)
    : m_gc(gc),
      m_costs(gc.dataCosts<DataCostFnFromArray>()),
      m_labels(gc.m_site_labels),
      m_allowed(gc.m_num_labels),
      m_label_energy(gc.m_num_labels) {
  findAllowedRuns();

  gc.m_cache_stale = true;  // The caller may have changed its array unnoticed.
  m_energy = gc.giveDataEnergy();
  // No data cost is negative, so a total of zero leaves nothing to share out.
  for (SiteID site = 0; m_energy > 0 && site < gc.m_num_sites; ++site) {
    m_label_energy[m_labels[site]] += gc.m_site_data_cost[site];
  }
  for (const SiteID site : gc.sitesBehindBoundaries()) {
    gc.forEachNeighbor(site, [&](SiteID other, EnergyTermType weight) {
      if (other < site) bookPair(site, other, weight);
    });
  }
}

void GCMinimizer::SwapShortcut::findAllowedRuns() {
  const SiteID num_sites = m_gc.m_num_sites;
  const std::size_t num_labels = m_gc.m_num_labels;
  const std::span costs(m_costs.cost_array, num_sites * num_labels);

  // A run is open, and reaches to the last site, until a site forbids its label.
  const auto update = [&](std::size_t index) {
    const auto site = static_cast<SiteID>(index / num_labels);
    std::vector<Run>& runs = m_allowed[index % num_labels];
    const bool open = !runs.empty() && runs.back().end == num_sites;
    const bool allowed = costs[index] < GC_MAX_ENERGYTERM;
    if (allowed && !open) runs.push_back({site, num_sites});
    if (open && !allowed) runs.back().end = site;
  };
  // The first site has none before it to differ from, so its labels are all visited. A label
  // allowed at sites 0, 1 and 3 of 4 gets the runs {0, 2} and {3, 4}.
  for (std::size_t index = 0; index < num_labels; ++index) update(index);
  forEachChange(costs, num_labels, update);
}

std::vector<GCMinimizer::SiteID> GCMinimizer::SwapShortcut::contestedSites(LabelID alpha,
                                                                           LabelID beta) const {
  std::vector<SiteID> sites;
  std::span<const Run> a = m_allowed[alpha];
  std::span<const Run> b = m_allowed[beta];
  while (!a.empty() && !b.empty()) {
    // Only the run that ends first is used up. With {0, 4} and {2, 9}, sites 2 and 3 are looked at
    // and {0, 4} is dropped, while {2, 9} may still meet the next run.
    if (b.front().end < a.front().end) std::swap(a, b);
    if (a.back().end <= b.front().begin) break;
    for (SiteID site = std::max(a.front().begin, b.front().begin); site < a.front().end; ++site) {
      if (m_labels[site] == alpha || m_labels[site] == beta) sites.push_back(SiteID{site});
    }
    a = a.subspan(1);
  }
  return sites;
}

bool GCMinimizer::SwapShortcut::settledOnAlpha(Sites sites, LabelID alpha, LabelID beta) const {
  const auto hasAlpha = [&](SiteID site) { return m_labels[site] == alpha; };
  const auto gainsNothing = [&](SiteID site) {
    bool gains = m_costs.compute(site, beta) < m_gc.m_site_data_cost[site];
    m_gc.forEachNeighbor(site, [&](SiteID other, EnergyTermType /*weight*/) {
      // A neighbour on alpha costs nothing now, so leaving alpha cannot lower that term.
      if (!hasAlpha(other)) gains |= pairCost(site, other, beta) < pairCost(site, other, alpha);
    });
    return !gains;
  };
  // The order matters: `gainsNothing` takes the cached data cost to be that of alpha. Ties are no
  // gain, and an empty list is settled.
  return std::ranges::all_of(sites, hasAlpha) && std::ranges::all_of(sites, gainsNothing);
}

void GCMinimizer::SwapShortcut::relabel(SiteID site, LabelID label) {
  // The old terms must go while the old label and cached cost still stand, or the sums would
  // drift.
  bookSite(site, -1);
  m_labels[site] = label;
  m_gc.m_site_data_cost[site] = m_costs.compute(site, label);
  bookSite(site, +1);
}

/// Adds (`sign` 1) or takes away (-1) all terms that touch `site`.
void GCMinimizer::SwapShortcut::bookSite(SiteID site, EnergyType sign) {
  const EnergyType term = sign * m_gc.m_site_data_cost[site];
  m_label_energy[m_labels[site]] += term;
  m_energy += term;
  m_gc.forEachNeighbor(
      site, [&](SiteID other, EnergyTermType weight) { bookPair(site, other, sign * weight); });
}

void GCMinimizer::SwapShortcut::bookPair(SiteID site, SiteID other, EnergyType weight) {
  if (m_labels[site] == m_labels[other]) return;
  const EnergyType term = weight * pairCost(site, other, m_labels[site]);
  // A term counts for both labels, but once in the total. If alpha and beta meet with a term of 4,
  // `holdsFor` sees 8, which can only make its test stricter.
  m_label_energy[m_labels[site]] += term;
  m_label_energy[m_labels[other]] += term;
  m_energy += term;
}

/// V if `site` had `label`, and `other` the label that it has.
GCMinimizer::EnergyTermType GCMinimizer::SwapShortcut::pairCost(SiteID site, SiteID other,
                                                                LabelID label) const {
  return (m_gc.*m_gc.m_bound_smooth_cost)(site, other, label, m_labels[other]);
}

}  // namespace grainprop
