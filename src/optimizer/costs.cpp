/// The cost setters and the binding table. Every loop over costs is instantiated here.
#include <utility>

#include "optimizer/GCMinimizer.h"
#include "optimizer/cost_functors.h"
#include "optimizer/expansion_terms.h"
#include "optimizer/move.h"
#include "optimizer/sparse_costs.h"
#include "optimizer/special_cases.h"
#include "optimizer/swap_terms.h"

namespace grainprop {

// The energies' loops ---------------------------------------------------------------------------

template <typename T>
void GCMinimizer::updateLabelingDataCosts() {
  T& costs = dataCosts<T>();
  for (SiteID site = 0; site < m_num_sites; ++site) {
    m_site_data_cost[site] = costs.compute(site, m_site_labels[site]);
  }
}

template <typename T>
GCMinimizer::EnergyType GCMinimizer::giveSmoothEnergyInternal() {
  EnergyType energy = 0;
  for (SiteID site = 0; site < m_num_sites; ++site) {
    forEachNeighbor(site, [&](SiteID other, EnergyType weight) {
      // A pair counts only from its higher-numbered site, so one listed at both ends is added
      // once: sites 2 and 5 count at site 5.
      if (other >= site) return;
      energy += weight * smoothCost<T>(site, other, m_site_labels[site], m_site_labels[other]);
    });
  }
  return energy;
}

// Binding ---------------------------------------------------------------------------------------

/// Drops the data costs in force and uses `functor`, without owning it.
template <typename T>
void GCMinimizer::bindDataCosts(T* functor) {
  // This destroys a functor owned since an earlier call, so `functor` must not be that one, and a
  // new owner or table must be stored after this call.
  m_data_deleter.reset();
  m_own_data_costs = std::vector<EnergyTermType>();
  m_data_functor = functor;
  // Code that does not know T reaches it through these pointers, so all must be instantiated for
  // the type of the functor just stored.
  m_bound_query_active = &GCMinimizer::queryActiveSitesExpansion<T>;
  m_bound_data_expansion = &GCMinimizer::setupDataCostsExpansion<T>;
  m_bound_data_swap = &GCMinimizer::setupDataCostsSwap<T>;
  m_bound_apply_labeling = &GCMinimizer::applyNewLabeling<T>;
  m_bound_update_data_costs = &GCMinimizer::updateLabelingDataCosts<T>;
  m_bound_special_cases = &GCMinimizer::solveSpecialCases<T>;
  // The cached site costs came from the former functor.
  m_cache_stale = true;
}

/// Drops the smoothness costs in force and uses `functor`, without owning it.
template <typename T>
void GCMinimizer::bindSmoothCosts(T* functor) {
  m_smooth_deleter.reset();
  m_own_smooth_costs = std::vector<EnergyTermType>();
  m_smooth_functor = functor;
  m_bound_smooth_energy = &GCMinimizer::giveSmoothEnergyInternal<T>;
  m_bound_smooth_cost = &GCMinimizer::smoothCost<T>;
  m_bound_smooth_expansion = &GCMinimizer::setupSmoothCostsExpansion<T>;
  m_bound_smooth_swap = &GCMinimizer::setupSmoothCostsSwap<T>;
}

template <typename T>
void GCMinimizer::deleteFunctor(void* functor) {
  delete static_cast<T*>(functor);
}

template <typename T>
void GCMinimizer::specializeDataCostFunctor(T functor) {
  // Held locally during the binding, which resets `m_data_deleter`: stored there beforehand, the
  // new functor would be destroyed at once.
  FunctorOwner owner(new T(std::move(functor)), &deleteFunctor<T>);
  bindDataCosts(static_cast<T*>(owner.get()));
  m_data_deleter = std::move(owner);
}

template <typename T>
void GCMinimizer::specializeSmoothCostFunctor(T functor) {
  FunctorOwner owner(new T(std::move(functor)), &deleteFunctor<T>);
  bindSmoothCosts(static_cast<T*>(owner.get()));
  m_smooth_deleter = std::move(owner);
}

void GCMinimizer::setDefaultCosts() {
  specializeSmoothCostFunctor(SmoothCostFnPotts{});
  // The expansion calls these three pointers without a null check, so they need a target even
  // before data costs are set. `cutExpansionMove` does test the pointer for its data terms, which
  // is not bound here.
  m_bound_query_active = &GCMinimizer::queryActiveSitesExpansion<DataCostFnFromArray>;
  m_bound_special_cases = &GCMinimizer::solveSpecialCases<DataCostFnFromArray>;
  m_bound_apply_labeling = &GCMinimizer::applyNewLabeling<NoDataCosts>;
}

bool GCMinimizer::hasSparseDataCosts() const {
  return m_bound_query_active == &GCMinimizer::queryActiveSitesExpansion<DataCostFnSparse>;
}

// Looks at the swap pointer because `setDefaultCosts` binds the query pointer to the array form
// too, which would give true with no data costs installed.
bool GCMinimizer::hasDataCostArray() const {
  return m_bound_data_swap == &GCMinimizer::setupDataCostsSwap<DataCostFnFromArray>;
}

// Data costs ------------------------------------------------------------------------------------

void GCMinimizer::setDataCost(const EnergyTermType* cost_array) {
  // Only the pointer is kept, so the array must outlive its use. With 3 labels, site 2 and label 1
  // are read at 2 * 3 + 1 = 7.
  specializeDataCostFunctor(DataCostFnFromArray{cost_array, m_num_labels});
}

void GCMinimizer::setDataCost(DataCostFn fn) {
  specializeDataCostFunctor(DataCostFnFromFunction{fn});
}

void GCMinimizer::setDataCost(DataCostFnExtra fn, void* extra) {
  specializeDataCostFunctor(DataCostFnFromFunctionExtra{fn, extra});
}

void GCMinimizer::setDataCostFunctor(DataCostFunctor* functor) { bindDataCosts(functor); }

void GCMinimizer::setDataCost(SiteID site, LabelID label, EnergyTermType cost) {
  // While the own table is empty, other costs or none are in force; the first call replaces them,
  // and entries not yet set cost 0.
  if (m_own_data_costs.empty()) {
    std::vector<EnergyTermType> table(tableIndex(m_num_sites, m_num_labels, 0));
    // Binding empties `m_own_data_costs`, so the table moves in afterwards. The move keeps its
    // buffer, and the functor's pointer stays valid.
    setDataCost(table.data());
    m_own_data_costs = std::move(table);
  }
  m_own_data_costs[tableIndex(site, m_num_labels, label)] = cost;
  // The cache holds just the cost of each site's current label, so other entries can change
  // without outdating it.
  if (label == m_site_labels[site]) m_cache_stale = true;
}

void GCMinimizer::setDataCost(LabelID label, const SparseDataCost* costs, SiteID count) {
  if (!m_data_functor) {
    // Filled before it is installed, so that a refused list does not forbid every label.
    DataCostFnSparse functor(m_num_sites, m_num_labels);
    functor.set(label, costs, count);
    specializeDataCostFunctor(std::move(functor));
  } else if (hasSparseDataCosts()) {
    // Raised first, so that it holds even if `set` leaves by an exception.
    m_cache_stale = true;
    dataCosts<DataCostFnSparse>().set(label, costs, count);
  } else {
    handleError("Cannot apply sparse data costs after dense data costs have been used.");
  }
}

// Smoothness costs ------------------------------------------------------------------------------

void GCMinimizer::setSmoothCost(const EnergyTermType* cost_array) {
  specializeSmoothCostFunctor(SmoothCostFnFromArray{cost_array, m_num_labels});
}

void GCMinimizer::setSmoothCost(SmoothCostFn fn) {
  specializeSmoothCostFunctor(SmoothCostFnFromFunction{fn});
}

void GCMinimizer::setSmoothCost(SmoothCostFnExtra fn, void* extra) {
  specializeSmoothCostFunctor(SmoothCostFnFromFunctionExtra{fn, extra});
}

void GCMinimizer::setSmoothCostFunctor(SmoothCostFunctor* functor) { bindSmoothCosts(functor); }

void GCMinimizer::setSmoothCost(LabelID label1, LabelID label2, EnergyTermType cost) {
  // As with the data costs, the first call drops the costs in force, so pairs not yet set cost 0
  // even where the default charged 1. Only the given order is written: with 3 labels, (0, 2) is
  // entry 2 and (2, 0) is entry 6.
  if (m_own_smooth_costs.empty()) {
    std::vector<EnergyTermType> table(tableIndex(m_num_labels, m_num_labels, 0));
    setSmoothCost(table.data());
    m_own_smooth_costs = std::move(table);
  }
  m_own_smooth_costs[tableIndex(label1, m_num_labels, label2)] = cost;
}

}  // namespace grainprop
