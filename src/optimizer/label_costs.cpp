/// Label costs: setting them, and their terms in an expansion move.
#include <algorithm>
#include <utility>

#include "optimizer/GCMinimizer.h"
#include "optimizer/slist.h"

namespace grainprop {
namespace {

/// The `aux_var` of a label cost that the running move cannot save.
constexpr GCMinimizer::VarID kExempt = -2;

bool hasDuplicates(std::vector<GCMinimizer::LabelID> labels) {
  std::ranges::sort(labels);
  return std::ranges::adjacent_find(labels) != labels.end();
}

}  // namespace

void GCMinimizer::setLabelSubsetCost(const LabelID* labels, LabelID count, EnergyTermType cost) {
  if (cost < 0) handleError("Label costs must be non-negative.");
  if (cost > GC_MAX_ENERGYTERM) {
    handleError("Label cost was larger than GC_MAX_ENERGYTERM; danger of integer overflow.");
  }
  if (count < 1) handleError("A label subset must name at least one label.");
  const std::vector<LabelID> subset(labels, labels + count);
  if (std::ranges::min(subset) < 0 || std::ranges::max(subset) >= m_num_labels) {
    handleError("Invalid label id was found in label subset list.");
  }
  if (hasDuplicates(subset)) handleError("A label subset must not name a label twice.");

  m_cache_stale = true;
  LabelCost* existing = nullptr;
  forEachLabelCost(subset.front(), [&](LabelCost& other) {
    if (other.labels == subset) existing = &other;
  });
  if (existing) existing->cost = cost;
  if (existing || cost == 0) return;

  // All is allocated before any is linked, so that running out of memory changes nothing.
  auto record = std::make_unique<LabelCost>();
  record->cost = cost;
  record->labels = subset;
  std::vector<std::unique_ptr<LabelCostIter>> nodes(count);
  for (auto& node : nodes) node = std::make_unique<LabelCostIter>();

  for (int i = 0; i < count; ++i) {
    nodes[i]->label_cost = record.get();
    slist_prepend(m_label_cost_index[subset[i]], std::move(nodes[i]));
  }
  slist_prepend(m_label_costs, std::move(record));
  ++m_num_label_costs;
}

void GCMinimizer::setLabelCost(const EnergyTermType* costs) {
  for (LabelID label = 0; label < m_num_labels; ++label)
    setLabelSubsetCost(&label, 1, costs[label]);
}

void GCMinimizer::setLabelCost(EnergyTermType cost) {
  setLabelCost(std::vector(m_num_labels, cost).data());
}

void GCMinimizer::updateActiveLabelCosts() {
  for (LabelCost* subset = m_label_costs.get(); subset; subset = subset->next.get()) {
    subset->active = std::ranges::any_of(
        subset->labels, [&](LabelID label) { return m_sites_per_label[label] > 0; });
  }
}

/// What using `label` costs if no other label is in use.
GCMinimizer::EnergyType GCMinimizer::labelCostOf(LabelID label) const {
  EnergyType sum = 0;
  forEachLabelCost(label, [&](const LabelCost& subset) { sum += subset.cost; });
  return sum;
}

/// Resets every `aux_var`, and marks the subsets that are paid for whatever the cut decides.
void GCMinimizer::exemptLabelCostsThatStay(LabelID alpha, Sites active_sites) {
  for (LabelCost* subset = m_label_costs.get(); subset; subset = subset->next.get()) {
    subset->aux_var = kNoVariable;
  }
  const auto exempt = [](LabelCost& subset) { subset.aux_var = kExempt; };
  forEachLabelCost(alpha, exempt);
  if (!hasSparseDataCosts()) return;

  // With sparse costs a label can have sites outside the move, and these keep it in use.
  std::ranges::fill(m_move_sites_per_label, 0);
  for (const SiteID site : active_sites) ++m_move_sites_per_label[m_site_labels[site]];
  for (LabelID label = 0; label < m_num_labels; ++label) {
    if (m_move_sites_per_label[label] != m_sites_per_label[label]) forEachLabelCost(label, exempt);
  }
}

/// Adds the label costs that the move could save. Returns what it costs to bring `alpha` into use,
/// which is the same for every cut that changes anything.
GCMinimizer::EnergyType GCMinimizer::setupLabelCostsExpansion(LabelID alpha, MoveEnergy& energy,
                                                              Sites active_sites) {
  if (!m_label_costs) return 0;
  exemptLabelCostsThatStay(alpha, active_sites);

  for (VarID i = 0; i < std::ssize(active_sites); ++i) {
    forEachLabelCost(m_site_labels[active_sites[i]], [&](LabelCost& subset) {
      if (subset.aux_var == kExempt) return;
      if (subset.aux_var == kNoVariable) {
        subset.aux_var = energy.add_variable(1);
        energy.add_term1(subset.aux_var, 0, subset.cost);
        m_move_base_energy += subset.cost;
      }
      // A site that keeps its label while the subset goes unpaid is charged the cost itself.
      energy.add_term2(i, subset.aux_var, 0, 0, subset.cost, 0);
    });
  }

  EnergyType entry_fee = 0;
  forEachLabelCost(alpha, [&](const LabelCost& subset) {
    if (!subset.active) entry_fee += subset.cost;
  });
  return entry_fee;
}

}  // namespace grainprop
