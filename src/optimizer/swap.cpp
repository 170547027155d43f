/// Alpha-beta swap: its cycles and its move.
#include <algorithm>
#include <utility>

#include "optimizer/GCMinimizer.h"
#include "optimizer/move.h"
#include "optimizer/swap_shortcut.h"

namespace grainprop {
namespace {

constexpr int kUnlimitedCycles = 10000000;

}  // namespace

// Runs cycles until one fails to lower the energy or `max_cycles` are done. With `max_cycles` 0 it
// only returns the current energy.
GCMinimizer::EnergyType GCMinimizer::swap(int max_cycles) {
  EnergyType energy = 0;
  if ((this->*m_bound_special_cases)(energy)) return energy;

  // Must precede the making of the shortcut, so that the shortcut is dropped even if a later step
  // throws.
  const CycleScope scope(*this);
  if (m_boundary_costs && hasDataCostArray()) m_shortcut = std::make_unique<SwapShortcut>(*this);
  energy = compute_energy();
  printStatus1("starting alpha/beta-swap");
  if (max_cycles == -1) max_cycles = kUnlimitedCycles;

  // One move per unordered pair, so 4 labels give 6. Being above 0, it also tells the scope inside
  // `oneSwapIteration` that it is not the outermost, which keeps the shortcut alive between
  // cycles.
  m_moves_in_cycle = m_num_labels * (m_num_labels - 1LL) / 2;
  for (int cycle = 1; cycle <= max_cycles; ++cycle) {
    const long long start = statusClock();
    // The cycle runs before the exchange takes place, so `previous` gets the energy from before
    // it.
    const EnergyType previous = std::exchange(energy, oneSwapIteration());
    printStatus1(cycle, true, start);
    if (energy >= previous) break;
  }
  return energy;
}

GCMinimizer::EnergyType GCMinimizer::oneSwapIteration() {
  permuteLabelTable();
  const CycleScope scope(*this);
  for (const LabelID alpha : m_label_order) {
    if (alpha == kNoLabel) continue;
    for (LabelID slot = m_num_labels - 1; slot >= 0; --slot) {
      const LabelID beta = m_label_order[slot];
      // Takes each pair once, from its smaller label. The order 2, 0, 1 gives no move for alpha 2,
      // then (0,1) and (0,2), then (1,2).
      if (alpha >= beta) continue;
      alpha_beta_swap(alpha, beta);
      ++m_moves_done;
    }
  }
  return compute_energy();
}

void GCMinimizer::alpha_beta_swap(LabelID alpha_label, LabelID beta_label) {
  assert(alpha_label >= 0 && alpha_label < m_num_labels && beta_label >= 0 &&
         beta_label < m_num_labels);
  if (m_label_costs) handleError("Label costs only implemented for alpha-expansion.");
  finalizeNeighbors();

  const long long start = statusClock();
  const int num_vars = m_shortcut && m_shortcut->holdsFor(alpha_label, beta_label)
                           ? shortSwapMove(alpha_label, beta_label)
                           : fullSwapMove(alpha_label, beta_label);
  printStatus2(alpha_label, beta_label, num_vars, start);
}

/// Takes the sites of the two labels out of `m_sites_by_label`, and returns them ascending.
std::vector<GCMinimizer::SiteID> GCMinimizer::delistSites(LabelID alpha, LabelID beta) {
  // Both lists are ascending, as the merge requires, because `enlistSites` appends sites in
  // ascending order to lists that were emptied first.
  const std::vector<SiteID> alpha_sites = std::exchange(m_sites_by_label[alpha], {});
  const std::vector<SiteID> beta_sites = std::exchange(m_sites_by_label[beta], {});
  std::vector<SiteID> sites(alpha_sites.size() + beta_sites.size());
  std::ranges::merge(alpha_sites, beta_sites, sites.begin());
  return sites;
}

void GCMinimizer::enlistSites(Sites sites) {
  for (const SiteID site : sites) m_sites_by_label[m_site_labels[site]].push_back(site);
}

/// The move over all sites of the two labels. Returns their number.
int GCMinimizer::fullSwapMove(LabelID alpha, LabelID beta) {
  // The lists are built on the first full move. Later moves touch only the lists of their two
  // labels instead of scanning all sites.
  if (m_sites_by_label.empty()) {
    m_sites_by_label.resize(m_num_labels);
    enlistSites(allSites());
  }
  const std::vector<SiteID> active_sites = delistSites(alpha, beta);
  cutSwapMove(alpha, beta, active_sites);
  // Has to follow the cut, since it files each site under its new label.
  enlistSites(active_sites);
  return static_cast<int>(active_sites.size());
}

/// The same move over only the sites that it can change. Returns their number.
int GCMinimizer::shortSwapMove(LabelID alpha, LabelID beta) {
  const std::vector<SiteID> active_sites = m_shortcut->contestedSites(alpha, beta);
  if (m_shortcut->settledOnAlpha(active_sites, alpha, beta)) return 0;

  cutSwapMove(alpha, beta, active_sites);
  // Both lists are refiled whole, not just the contested sites, because appending single sites
  // would break their ascending order. Lists not built yet can wait for `fullSwapMove`, which
  // reads the current labels.
  if (!m_sites_by_label.empty()) enlistSites(delistSites(alpha, beta));
  return static_cast<int>(active_sites.size());
}

/// Gives `active_sites` the best of the choices between the two labels.
void GCMinimizer::cutSwapMove(LabelID alpha, LabelID beta, Sites active_sites) {
  // `MoveScope` does not accept an empty set of sites.
  if (active_sites.empty()) return;

  // Variable `i` stands for `active_sites[i]`. The scope must be open before terms are added, as
  // they find a neighbour's variable through `m_site_var`.
  MoveScope move(*this, active_sites);
  if (m_bound_data_swap) (this->*m_bound_data_swap)(alpha, beta, move.energy, active_sites);
  (this->*m_bound_smooth_swap)(alpha, beta, move.energy, active_sites);
  move.minimize();

  for (VarID i = 0; i < std::ssize(active_sites); ++i) {
    const SiteID site = active_sites[i];
    // Value 0 means alpha and 1 means beta: for sites 4 and 9 with values 0 and 1, site 4 gets
    // alpha and site 9 beta.
    const LabelID label = move.energy.get_var(i) == 0 ? alpha : beta;
    if (!m_shortcut) {
      m_site_labels[site] = label;
      m_cache_stale = true;
    } else if (label != m_site_labels[site]) {
      // While a shortcut exists, full moves also change labels through it, and only where the
      // label really differs.
      m_shortcut->relabel(site, label);
    }
  }
}

}  // namespace grainprop
