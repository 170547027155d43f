/// What the special cases need that does not depend on the type of the data costs.
#include <vector>

#include "optimizer/GCMinimizer.h"

namespace grainprop {

void GCMinimizer::checkDataCost(EnergyTermType cost) {
  if (cost > GC_MAX_ENERGYTERM) {
    handleError("Data cost was larger than GC_MAX_ENERGYTERM; danger of integer overflow.");
  }
}

void GCMinimizer::replaceLabeling(const std::vector<LabelID>& labels) {
  m_site_labels = labels;
  labelingChanged();
}

/// Whether any label cost covers more than one label.
bool GCMinimizer::hasSubsetCosts() const {
  for (const LabelCost* subset = m_label_costs.get(); subset; subset = subset->next.get()) {
    if (subset->labels.size() > 1) return true;
  }
  return false;
}

/// Gives all sites the cheapest label, the lowest on a tie.
GCMinimizer::EnergyType GCMinimizer::solveLabelCostsOnly() {
  LabelID best = 0;
  for (LabelID label = 1; label < m_num_labels; ++label) {
    if (labelCostOf(label) < labelCostOf(best)) best = label;
  }
  replaceLabeling(std::vector(m_num_sites, best));
  return giveLabelEnergy();
}

}  // namespace grainprop
