/// Multi-label energy minimisation by graph cuts. Gives every site s a label l(s) so as to lower
///
///     E = sum over the sites s                  of  D(s, l(s))                     data
///       + sum over the neighbouring pairs s, t  of  w(s, t) * V(s, t, l(s), l(t))  smoothness
///       + sum over the label subsets in use     of  their cost                     labels
///
/// A pair counts once, and V is always asked with its larger site as s, which matters where V is
/// not symmetric. A weight w may not be negative.
///
/// For example, with two labels on a grid of three by two sites:
///
///     const int data[] = {0, 9,  1, 0,  9, 0,   // D(s, 0) and D(s, 1), site by site
///                         0, 9,  0, 5,  9, 0};
///     try {
///       grainprop::GCMinimizerGridGraph gc(3, 2, 2);
///       gc.setDataCost(data);                   // V is 1 for different labels unless set
///       const long long energy = gc.swap();     // 3
///       std::printf("E = %lld, site 1 has label %d\n", energy, gc.whatLabel(1));
///     } catch (const grainprop::GCException& error) {
///       error.Report();
///     }
///
/// Errors are thrown as `GCException`; a violated precondition aborts. After an exception has left
/// a move, the optimizer may only be destroyed. An optimizer belongs to one thread.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <list>
#include <memory>
#include <span>
#include <vector>

#include "optimizer/LinkedBlockList.h"
#include "optimizer/energy.h"

namespace grainprop {

/// The largest cost, weight or label cost that is accepted.
inline constexpr int GC_MAX_ENERGYTERM = 10000000;

/// The ticks per second of `gcclock`.
inline constexpr long long GC_CLOCKS_PER_SEC = 1000000;

/// The processor time used so far.
extern "C" long long gcclock();

/// Asked around every cut whether to give up. Nothing interrupts this program.
bool utIsInterruptPending();

/// Called after every status line. Standard output needs nothing done.
void flushnow();

class GCException {
 public:
  /// `message` is not copied.
  explicit GCException(const char* message) : message(message) {}

  /// Prints the message on standard output and ends the process with status 1.
  [[noreturn]] void Report() const;

  const char* message;
};

/// The labelling, its costs and the moves that improve it. A derived class says which sites are
/// neighbours.
class GCMinimizer {
 public:
  using SiteID = int;
  using LabelID = int;
  using VarID = int;  ///< A variable of a move.
  using EnergyTermType = int;
  using EnergyType = long long;

  GCMinimizer(const GCMinimizer&) = delete;
  GCMinimizer& operator=(const GCMinimizer&) = delete;
  virtual ~GCMinimizer();

  // The labelling. Every site starts on label 0. ------------------------------------------------

  SiteID numSites() const { return m_num_sites; }
  LabelID numLabels() const { return m_num_labels; }

  void setLabel(SiteID site, LabelID label) {
    assert(label >= 0 && label < m_num_labels && site >= 0 && site < m_num_sites);
    m_site_labels[site] = label;
    labelingChanged();
  }

  LabelID whatLabel(SiteID site) const {
    assert(site >= 0 && site < m_num_sites);
    return m_site_labels[site];
  }

  /// Copies the labels of `count` sites, from `start` on.
  void whatLabel(SiteID start, SiteID count, LabelID* labels) const;

  // Costs. A setter replaces the costs given in any other form. Arrays, functors and extra data
  // stay the caller's and must outlive their use. Costs are cached, so after changing an array in
  // place, call its setter again. ---------------------------------------------------------------

  struct DataCostFunctor {
    virtual EnergyTermType compute(SiteID site, LabelID label) = 0;
    virtual ~DataCostFunctor() = default;
  };

  struct SmoothCostFunctor {
    virtual EnergyTermType compute(SiteID site1, SiteID site2, LabelID label1, LabelID label2) = 0;
    virtual ~SmoothCostFunctor() = default;
  };

  struct SparseDataCost {
    SiteID site;
    EnergyTermType cost;
  };

  using DataCostFn = EnergyTermType (*)(SiteID, LabelID);
  using DataCostFnExtra = EnergyTermType (*)(SiteID, LabelID, void*);
  using SmoothCostFn = EnergyTermType (*)(SiteID, SiteID, LabelID, LabelID);
  using SmoothCostFnExtra = EnergyTermType (*)(SiteID, SiteID, LabelID, LabelID, void*);

  /// D(site, label) is `cost_array[site * numLabels() + label]`. D is 0 unless set.
  void setDataCost(const EnergyTermType* cost_array);
  void setDataCost(DataCostFn fn);
  void setDataCost(DataCostFnExtra fn, void* extra);
  void setDataCostFunctor(DataCostFunctor* functor);
  /// Sets one entry of a table that starts as all zeros.
  void setDataCost(SiteID site, LabelID label, EnergyTermType cost);
  /// Sparse costs: copies the costs of `label` at `count` sites, which must ascend. Whatever is not
  /// listed costs `GC_MAX_ENERGYTERM`. Refused once data costs were given in another form; a
  /// refused call changes nothing.
  void setDataCost(LabelID label, const SparseDataCost* costs, SiteID count);

  /// V is `cost_array[label1 * numLabels() + label2]`. Unless set, it is 1 for different labels.
  void setSmoothCost(const EnergyTermType* cost_array);
  void setSmoothCost(SmoothCostFn fn);
  void setSmoothCost(SmoothCostFnExtra fn, void* extra);
  void setSmoothCostFunctor(SmoothCostFunctor* functor);
  /// Sets one entry, and not its mirror image, of a table that starts as all zeros. `label1` is
  /// that of the larger site.
  void setSmoothCost(LabelID label1, LabelID label2, EnergyTermType cost);

  /// Charges `cost` once if any site has one of the `count` distinct `labels`, which are copied.
  /// The same labels in the same order replace their earlier cost. Swap moves refuse label costs.
  void setLabelSubsetCost(const LabelID* labels, LabelID count, EnergyTermType cost);
  /// Makes each label a subset of its own, with `costs[label]`.
  void setLabelCost(const EnergyTermType* costs);
  void setLabelCost(EnergyTermType cost);

  // The energy of the labelling in place --------------------------------------------------------

  EnergyType compute_energy();
  EnergyType giveDataEnergy();
  EnergyType giveSmoothEnergy();
  EnergyType giveLabelEnergy();

  // Moves. A problem without neighbours is solved by `swap` and `expansion` directly, or greedily
  // if it has data costs and costs of single labels. --------------------------------------------

  /// Runs swap cycles while they lower the energy, at most `max_cycles` (-1: no limit to speak of).
  /// Returns the energy.
  EnergyType swap(int max_cycles = -1);
  /// One swap move for every pair of labels. Returns the energy.
  EnergyType oneSwapIteration();
  /// Lets the sites of the two labels choose anew between them. A site takes `beta_label` only if
  /// every best choice gives it that.
  void alpha_beta_swap(LabelID alpha_label, LabelID beta_label);

  /// Promises that no cost or weight is negative or large enough for a move to refuse it, that V is
  /// 0 for equal labels, and that neither V nor w changes when the two sites, or the two labels,
  /// change places. If the data costs are an array, `swap` then reaches the same labelling without
  /// visiting the sites at which one of a move's labels costs `GC_MAX_ENERGYTERM` or more.
  void assumeBoundaryCosts() { m_boundary_costs = true; }

  /// Runs expansion cycles while they change the energy, at most `max_cycles`. With -1 the cycles
  /// adapt: they return to the labels that succeeded until none does. Returns the energy.
  EnergyType expansion(int max_cycles = -1);
  /// One expansion move for every label. Returns the energy.
  EnergyType oneExpansionIteration();
  /// Lets every site keep its label or take `alpha_label`, if that lowers the energy, and returns
  /// whether it did. A site then keeps its label only if every best choice has it so.
  bool alpha_expansion(LabelID alpha_label);

  /// Has the cycles visit all labels: shuffled anew with `rand` for each cycle, or in order.
  void setLabelOrder(bool random);
  /// Has the cycles visit only these `size` labels, in this order.
  void setLabelOrder(const LabelID* order, LabelID size);

  /// From level 1 every cycle prints a status line on standard output, from level 2 every move.
  void setTraceLevel(int level) { m_trace_level = level; }

  /// Throws a `GCException`. It is the error function of the moves' graphs too.
  [[noreturn]] static void handleError(const char* message);

  // The neighbourhood ---------------------------------------------------------------------------

  /// Completes the neighbourhood. Called before every use of it.
  virtual void finalizeNeighbors() = 0;
  /// Gives the `count` neighbours of `site` and the weights of those pairs.
  virtual void giveNeighborInfo(SiteID site, SiteID& count, const SiteID*& neighbors,
                                const EnergyTermType*& weights) const = 0;

 protected:
  /// Refuses fewer than two labels or no site.
  GCMinimizer(SiteID num_sites, LabelID num_labels);

  /// Runs `allocate`, and raises an error if the memory runs out.
  template <typename Allocation>
  static void allocateOrRaise(Allocation allocate) {
    allocate_or_report([](const char*) { handleError("Not enough memory."); }, allocate);
  }

  /// Ascending sites, among them all that have a lower neighbour with another label.
  virtual std::vector<SiteID> sitesBehindBoundaries() const { return allSites(); }

  const LabelID m_num_labels;
  const SiteID m_num_sites;
  std::vector<LabelID> m_site_labels;
  std::vector<SiteID> m_neighbor_count;  ///< Per site. Filled by the derived class.
  long long m_neighbor_total = 0;        ///< Their sum, in which a pair counts twice.

 private:
  /// Every term fits in an `EnergyTermType`, but the sum of the terms of one variable need not.
  using MoveEnergy = Energy<EnergyType, EnergyType, EnergyType>;
  /// The sites of a move, ascending. Entry i is the site of variable i.
  using Sites = std::span<const SiteID>;

  static constexpr VarID kNoVariable = -1;
  static constexpr LabelID kNoLabel = -1;

  struct LabelCost {
    EnergyTermType cost = 0;
    bool active = false;          ///< Some site has one of the labels.
    VarID aux_var = kNoVariable;  ///< In an expansion move: is 1 if the cost is paid.
    std::unique_ptr<LabelCost> next;
    std::vector<LabelID> labels;
  };

  struct LabelCostIter {
    LabelCost* label_cost = nullptr;
    std::unique_ptr<LabelCostIter> next;
  };

  // GCMinimizer.cpp
  void labelingChanged() {
    m_cache_stale = true;
    m_sites_by_label.clear();
  }
  std::vector<SiteID> allSites() const;
  void updateLabelingInfo(bool counts = true, bool active_flags = true, bool data_costs = true);
  void permuteLabelTable();
  static void checkInterrupt();

  // status_lines.cpp
  long long statusClock() const { return m_trace_level > 0 ? gcclock() : 0; }
  void printStatus1(const char* message);
  void printStatus1(int cycle, bool is_swap, long long start);
  void printStatus2(LabelID alpha, LabelID beta, int num_vars, long long start);
  void printEnergies();

  // cost_functors.h, sparse_costs.h, costs.cpp
  struct NoDataCosts;
  struct DataCostFnFromArray;
  struct DataCostFnFromFunction;
  struct DataCostFnFromFunctionExtra;
  class DataCostFnSparse;
  struct SmoothCostFnFromArray;
  struct SmoothCostFnFromFunction;
  struct SmoothCostFnFromFunctionExtra;
  struct SmoothCostFnPotts;
  void setDefaultCosts();
  bool hasSparseDataCosts() const;
  bool hasDataCostArray() const;
  template <typename T>
  void specializeDataCostFunctor(T functor);
  template <typename T>
  void specializeSmoothCostFunctor(T functor);
  template <typename T>
  void bindDataCosts(T* functor);
  template <typename T>
  void bindSmoothCosts(T* functor);
  template <typename T>
  static void deleteFunctor(void* functor);
  template <typename T>
  T& dataCosts() const {
    return *static_cast<T*>(m_data_functor);
  }
  template <typename T>
  T& smoothCosts() const {
    return *static_cast<T*>(m_smooth_functor);
  }
  template <typename T>
  void updateLabelingDataCosts();
  template <typename T>
  EnergyType giveSmoothEnergyInternal();

  // move.h
  class CycleScope;
  class MoveScope;
  template <typename Visit>
  void forEachNeighbor(SiteID site, Visit visit) const;
  template <typename T>
  EnergyTermType smoothCost(SiteID site1, SiteID site2, LabelID label1, LabelID label2);
  template <typename T, typename Choices>
  void addSmoothTerms(MoveEnergy& energy, Sites active_sites, Choices choicesOf);
  static void checkSmoothTerm(std::initializer_list<EnergyTermType> costs, EnergyTermType weight);
  void addterm1_checked(MoveEnergy& energy, VarID i, EnergyTermType e0, EnergyTermType e1);
  void addterm1_checked(MoveEnergy& energy, VarID i, EnergyTermType e0, EnergyTermType e1,
                        EnergyTermType weight);
  void addterm2_checked(MoveEnergy& energy, VarID i, VarID j, EnergyTermType e00,
                        EnergyTermType e01, EnergyTermType e10, EnergyTermType e11,
                        EnergyTermType weight);

  // swap_terms.h, swap.cpp, swap_shortcut.h
  class SwapShortcut;
  template <typename T>
  void setupDataCostsSwap(LabelID alpha, LabelID beta, MoveEnergy& energy, Sites active_sites);
  template <typename T>
  void setupSmoothCostsSwap(LabelID alpha, LabelID beta, MoveEnergy& energy, Sites active_sites);
  void cutSwapMove(LabelID alpha, LabelID beta, Sites active_sites);
  std::vector<SiteID> delistSites(LabelID alpha, LabelID beta);
  void enlistSites(Sites sites);
  int fullSwapMove(LabelID alpha, LabelID beta);
  int shortSwapMove(LabelID alpha, LabelID beta);

  // expansion_terms.h, expansion.cpp
  template <typename T>
  auto costsOfLabel(LabelID label) const;
  template <typename T>
  std::vector<SiteID> queryActiveSitesExpansion(LabelID alpha);
  template <typename T>
  void setupDataCostsExpansion(LabelID alpha, MoveEnergy& energy, Sites active_sites);
  template <typename T>
  void setupSmoothCostsExpansion(LabelID alpha, MoveEnergy& energy, Sites active_sites);
  template <typename T>
  void applyNewLabeling(const MoveEnergy& energy, Sites active_sites, LabelID alpha);
  bool cutExpansionMove(LabelID alpha, Sites active_sites);
  EnergyType runStandardCycles(int max_cycles);
  EnergyType runAdaptiveCycles();

  // label_costs.cpp
  template <typename Visit>
  void forEachLabelCost(LabelID label, Visit visit) const {
    for (const auto* it = m_label_cost_index[label].get(); it; it = it->next.get()) {
      visit(*it->label_cost);
    }
  }
  void updateActiveLabelCosts();
  EnergyType labelCostOf(LabelID label) const;
  EnergyType setupLabelCostsExpansion(LabelID alpha, MoveEnergy& energy, Sites active_sites);
  void exemptLabelCostsThatStay(LabelID alpha, Sites active_sites);

  // special_cases.h, special_cases.cpp, greedy.h
  template <typename T>
  class GreedyIter;
  template <typename T>
  class GreedySolver;
  template <typename T>
  bool solveSpecialCases(EnergyType& energy);
  template <typename T>
  EnergyType solveDataCostsOnly();
  template <typename T>
  EnergyType solveGreedy();
  EnergyType solveLabelCostsOnly();
  void replaceLabeling(const std::vector<LabelID>& labels);
  bool hasSubsetCosts() const;
  static void checkDataCost(EnergyTermType cost);

  std::vector<VarID> m_site_var;       ///< `kNoVariable`, but for the sites of the running move.
  std::vector<LabelID> m_label_order;  ///< The label table; `kNoLabel` is an empty slot.
  long long m_moves_done = 0;          ///< In the running cycle.
  long long m_moves_in_cycle = 0;      ///< 0 outside the cycles.
  bool m_random_order = false;
  int m_trace_level = 0;
  EnergyType m_move_base_energy = 0;  ///< The running move's energy with all variables at 1.

  /// The ascending sites of every label, which swap moves keep so as not to scan all sites. Empty
  /// when anything else has changed the labelling.
  std::vector<std::vector<SiteID>> m_sites_by_label;

  bool m_boundary_costs = false;
  std::unique_ptr<SwapShortcut> m_shortcut;  ///< Exists during a `swap` that can use it.

  /// Whether the data-cost cache, the counts and the `active` flags lag behind the labelling.
  bool m_cache_stale = true;
  std::vector<EnergyTermType> m_site_data_cost;  ///< D of each site at its label.
  std::vector<SiteID> m_sites_per_label;         ///< Kept only while label costs exist.
  std::vector<SiteID> m_move_sites_per_label;    ///< Scratch of an expansion move.

  std::unique_ptr<LabelCost> m_label_costs;                        ///< All, newest first.
  std::vector<std::unique_ptr<LabelCostIter>> m_label_cost_index;  ///< Those that name each label.
  int m_num_label_costs = 0;

  std::vector<EnergyTermType> m_own_data_costs;  ///< The tables of the one-entry setters.
  std::vector<EnergyTermType> m_own_smooth_costs;

  /// Owns a functor that the optimizer made itself, and is empty for a caller's.
  using FunctorOwner = std::unique_ptr<void, void (*)(void*)>;
  void* m_data_functor = nullptr;  ///< Null while there are no data costs.
  void* m_smooth_functor = nullptr;
  FunctorOwner m_data_deleter{nullptr, nullptr};
  FunctorOwner m_smooth_deleter{nullptr, nullptr};

  // The binding table: the instances of the templates above for the two installed functor types,
  // so that a loop over costs makes one indirect call and not one for every cost.
  using SwapTerms = void (GCMinimizer::*)(LabelID, LabelID, MoveEnergy&, Sites);
  using ExpansionTerms = void (GCMinimizer::*)(LabelID, MoveEnergy&, Sites);
  EnergyType (GCMinimizer::*m_bound_smooth_energy)() = nullptr;
  EnergyTermType (GCMinimizer::*m_bound_smooth_cost)(SiteID, SiteID, LabelID, LabelID) = nullptr;
  std::vector<SiteID> (GCMinimizer::*m_bound_query_active)(LabelID) = nullptr;
  ExpansionTerms m_bound_data_expansion = nullptr;
  ExpansionTerms m_bound_smooth_expansion = nullptr;
  SwapTerms m_bound_data_swap = nullptr;
  SwapTerms m_bound_smooth_swap = nullptr;
  void (GCMinimizer::*m_bound_apply_labeling)(const MoveEnergy&, Sites, LabelID) = nullptr;
  void (GCMinimizer::*m_bound_update_data_costs)() = nullptr;
  bool (GCMinimizer::*m_bound_special_cases)(EnergyType&) = nullptr;
};

/// The optimizer on a 4-connected grid of at least 2 by 2 sites; site = x + y * width.
class GCMinimizerGridGraph : public GCMinimizer {
 public:
  GCMinimizerGridGraph(SiteID width, SiteID height, LabelID num_labels);

  /// Installs the table `smooth_costs` as `setSmoothCost` does, and copies weights in place of the
  /// default 1: `h_weights[s]` between s and its right neighbour, `v_weights[s]` its lower one.
  void setSmoothCostVH(const EnergyTermType* smooth_costs, const EnergyTermType* v_weights,
                       const EnergyTermType* h_weights);

  void finalizeNeighbors() override {}
  void giveNeighborInfo(SiteID site, SiteID& count, const SiteID*& neighbors,
                        const EnergyTermType*& weights) const override;

 private:
  static constexpr std::size_t kMaxNeighbors = 4;
  static constexpr std::array<EnergyTermType, kMaxNeighbors> m_unit_weights = {1, 1, 1, 1};

  std::vector<SiteID> sitesBehindBoundaries() const override;
  void setupNeighbData(SiteID y_begin, SiteID y_end, SiteID x_begin, SiteID x_end, SiteID count,
                       std::array<SiteID, kMaxNeighbors> offsets);
  void computeNeighborWeights(const EnergyTermType* v_weights, const EnergyTermType* h_weights);

  bool m_has_weights = false;
  SiteID m_grid_width;
  SiteID m_grid_height;
  std::unique_ptr<std::array<SiteID, kMaxNeighbors>[]> m_nbr_table;  ///< Per site.
  std::vector<std::array<EnergyTermType, kMaxNeighbors>> m_nbr_weights;
};

/// The optimizer on any neighbourhood of at least two sites. The neighbourhood is given first, and
/// is fixed by the first move or smoothness energy.
class GCMinimizerGeneralGraph : public GCMinimizer {
 public:
  GCMinimizerGeneralGraph(SiteID num_sites, LabelID num_labels);

  /// Makes the two sites neighbours. A pair named twice counts twice.
  void setNeighbors(SiteID site1, SiteID site2, EnergyTermType weight = 1);

  /// Gives the whole neighbourhood, in place of any pairs named before: site s has `counts[s]`
  /// neighbours `index_arrays[s]`, with `weight_arrays[s]`. A pair is listed at both its sites,
  /// with the same weight. The arrays must outlive the optimizer.
  void setAllNeighbors(const SiteID* counts, const SiteID* const* index_arrays,
                       const EnergyTermType* const* weight_arrays);

  void finalizeNeighbors() override;
  void giveNeighborInfo(SiteID site, SiteID& count, const SiteID*& neighbors,
                        const EnergyTermType*& weights) const override;

 private:
  struct NeighborEntry {
    SiteID site;
    EnergyTermType weight;
  };

  void storeNeighborsOf(SiteID site);
  void stopCollecting();

  // While pairs are collected: one list per site, which points into the entries. Neither may
  // allocate while empty, or construction could fail without a `GCException`.
  bool m_needs_finalize = true;
  std::vector<LinkedBlockList> m_nbr_lists;
  std::list<NeighborEntry> m_nbr_entries;

  // Afterwards: per site, a pointer into the caller's arrays or into the optimizer's own.
  std::vector<const SiteID*> m_nbr_index_arrays;
  std::vector<const EnergyTermType*> m_nbr_weight_arrays;
  std::vector<SiteID> m_own_indices;
  std::vector<EnergyTermType> m_own_weights;
};

}  // namespace grainprop
