/// The terms of an expansion move. A variable's value 0 is alpha, and 1 the site's present label.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "optimizer/GCMinimizer.h"
#include "optimizer/cost_functors.h"
#include "optimizer/move.h"
#include "optimizer/sparse_costs.h"

namespace grainprop {

/// A function from a site to its data cost under `label`. It must be asked for active sites only,
/// in ascending order, which lets sparse costs be walked instead of looked up.
template <typename T>
auto GCMinimizer::costsOfLabel([[maybe_unused]] LabelID label) const {
  if constexpr (std::is_same_v<T, NoDataCosts>) {
    return [](SiteID) { return 0; };
  } else if constexpr (std::is_same_v<T, DataCostFnSparse>) {
    return [entry = dataCosts<T>().begin(label)](SiteID site) mutable {
      while (entry.site() != site) ++entry;
      return entry.cost();
    };
  } else {
    return [&costs = dataCosts<T>(), label](SiteID site) { return costs.compute(site, label); };
  }
}

/// The sites that could take `alpha`, ascending.
template <typename T>
std::vector<GCMinimizer::SiteID> GCMinimizer::queryActiveSitesExpansion(LabelID alpha) {
  if constexpr (std::is_same_v<T, DataCostFnSparse>) {
    return dataCosts<T>().queryActiveSitesExpansion(alpha, m_site_labels.data());
  } else {
    std::vector<SiteID> active_sites;
    for (SiteID site = 0; site < m_num_sites; ++site) {
      if (m_site_labels[site] != alpha) active_sites.push_back(site);
    }
    return active_sites;
  }
}

template <typename T>
void GCMinimizer::setupDataCostsExpansion(LabelID alpha, MoveEnergy& energy, Sites active_sites) {
  auto costOfAlpha = costsOfLabel<T>(alpha);
  for (VarID i = 0; i < std::ssize(active_sites); ++i) {
    const SiteID site = active_sites[i];
    addterm1_checked(energy, i, costOfAlpha(site), m_site_data_cost[site]);
  }
}

template <typename T>
void GCMinimizer::setupSmoothCostsExpansion(LabelID alpha, MoveEnergy& energy, Sites active_sites) {
  addSmoothTerms<T>(energy, active_sites,
                    [this, alpha](SiteID site) { return std::pair(alpha, m_site_labels[site]); });
}

template <typename T>
void GCMinimizer::applyNewLabeling(const MoveEnergy& energy, Sites active_sites, LabelID alpha) {
  auto costOfAlpha = costsOfLabel<T>(alpha);
  for (VarID i = 0; i < std::ssize(active_sites); ++i) {
    if (energy.get_var(i) != 0) continue;
    const SiteID site = active_sites[i];
    --m_sites_per_label[std::exchange(m_site_labels[site], alpha)];
    ++m_sites_per_label[alpha];
    m_site_data_cost[site] = costOfAlpha(site);
  }
  labelingChanged();
  updateLabelingInfo(/*counts=*/false, /*active_flags=*/true, /*data_costs=*/false);
}

}  // namespace grainprop
