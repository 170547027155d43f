/// The optimizer's core: its life, its errors, the energies and the label table.
#include "optimizer/GCMinimizer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "optimizer/slist.h"
#include "optimizer/swap_shortcut.h"

namespace grainprop {

bool utIsInterruptPending() { return false; }

void GCException::Report() const {
  std::printf("\n%s\n", message);
  std::exit(EXIT_FAILURE);
}

// The exception keeps just the pointer, so `message` must outlive the handler. A string literal
// does.
void GCMinimizer::handleError(const char* message) { throw GCException(message); }

void GCMinimizer::checkInterrupt() {
  if (utIsInterruptPending()) handleError("Interrupted.");
}

GCMinimizer::GCMinimizer(SiteID num_sites, LabelID num_labels)
    : m_num_labels(num_labels), m_num_sites(num_sites) {
  // Both counts are checked before any table is sized, since `resize` would take a negative one
  // for a huge unsigned size.
  if (num_labels < 2) handleError("Number of labels must be >= 2");
  if (num_sites < 1) handleError("Number of sites must be >= 1");

  allocateOrRaise([&] {
    // New elements are zero, which puts every site on label 0.
    m_site_labels.resize(num_sites);
    m_site_var.resize(num_sites, kNoVariable);
    m_site_data_cost.resize(num_sites);
    m_label_order.resize(num_labels);
    m_sites_per_label.resize(num_labels);
    m_move_sites_per_label.resize(num_labels);
    m_label_cost_index.resize(num_labels);
    setDefaultCosts();
  });
  setLabelOrder(false);
}

// Left to the default destructors, each node would be destroyed from within the one before it, and
// a long list would nest as deep as it is long. So the lists are emptied here first.
GCMinimizer::~GCMinimizer() {
  slist_clear(m_label_costs);
  for (auto& list : m_label_cost_index) slist_clear(list);
}

void GCMinimizer::whatLabel(SiteID start, SiteID count, LabelID* labels) const {
  // clang-format off
  assert(start >= 0 && start+count <= m_num_sites);
  // clang-format on
  std::copy_n(m_site_labels.begin() + start, count, labels);
}

std::vector<GCMinimizer::SiteID> GCMinimizer::allSites() const {
  std::vector<SiteID> all(m_num_sites);
  std::iota(all.begin(), all.end(), 0);
  return all;
}

/// Brings the bookkeeping up to date if it is stale. A caller that has kept some of it current
/// leaves that part out.
void GCMinimizer::updateLabelingInfo(bool counts, bool active_flags, bool data_costs) {
  // One flag stands for all three parts and is cleared at the end even if a part was left out.
  // Leaving out a part that is not current would therefore hide the lag until the labelling
  // changes again.
  if (!m_cache_stale) return;

  if (m_label_costs && counts) {
    std::ranges::fill(m_sites_per_label, 0);
    for (const LabelID label : m_site_labels) ++m_sites_per_label[label];
  }
  if (m_label_costs && active_flags) updateActiveLabelCosts();
  // Data costs cannot be taken away again, so without them the cache still holds its first zeros.
  if (m_bound_update_data_costs && data_costs) (this->*m_bound_update_data_costs)();
  m_cache_stale = false;
}

GCMinimizer::EnergyType GCMinimizer::giveDataEnergy() {
  updateLabelingInfo();
  // The start value makes the sum 64 bits wide. 300 sites at 10000000 each already exceed an
  // `int`.
  return std::accumulate(m_site_data_cost.begin(), m_site_data_cost.end(), EnergyType{0});
}

GCMinimizer::EnergyType GCMinimizer::giveSmoothEnergy() {
  finalizeNeighbors();
  return (this->*m_bound_smooth_energy)();
}

GCMinimizer::EnergyType GCMinimizer::giveLabelEnergy() {
  updateLabelingInfo();
  EnergyType energy = 0;
  for (const LabelCost* subset = m_label_costs.get(); subset; subset = subset->next.get()) {
    // A subset in use is charged once, however many sites carry its labels.
    if (subset->active) energy += subset->cost;
  }
  return energy;
}

GCMinimizer::EnergyType GCMinimizer::compute_energy() {
  // During a `swap` with a shortcut, its energy stands in for the data and smoothness sums, so
  // just the label costs are added.
  if (m_shortcut) return m_shortcut->energy() + giveLabelEnergy();

  // Three statements, because a caller's cost functions can tell the order.
  const EnergyType data = giveDataEnergy();
  const EnergyType smooth = giveSmoothEnergy();
  // `giveDataEnergy` has already refreshed the bookkeeping, so this call only has to walk the list
  // of label costs.
  return data + smooth + giveLabelEnergy();
}

void GCMinimizer::setLabelOrder(bool random) {
  m_random_order = random;
  // The table starts in ascending order even for a random order; the shuffling is left to
  // `permuteLabelTable`.
  std::iota(m_label_order.begin(), m_label_order.end(), 0);
}

void GCMinimizer::setLabelOrder(const LabelID* order, LabelID size) {
  if (size > m_num_labels) handleError("setLabelOrder receieved too many labels");
  if (size < 0) handleError("setLabelOrder received a negative number of labels");
  // All labels are checked before the table is touched, so a refused order leaves the earlier one
  // in force.
  for (const LabelID label : std::span(order, size)) {
    if (label < 0 || label >= m_num_labels) handleError("Invalid label id in setLabelOrder");
  }
  m_random_order = false;
  // With four labels, the order 2, 0 gives the table 2, 0, `kNoLabel`, `kNoLabel`.
  std::fill(std::copy_n(order, size, m_label_order.begin()), m_label_order.end(), kNoLabel);
}

void GCMinimizer::permuteLabelTable() {
  if (!m_random_order) return;
  for (LabelID i = 0; i < m_num_labels; ++i) {
    // Slot `i` trades places with itself or a later slot: with four labels, slot 1 draws from
    // slots 1 to 3. The divisor is at least 1, and each label stays in the table exactly once. The
    // shuffle starts from the order that the previous one left.
    std::swap(m_label_order[i], m_label_order[i + std::rand() % (m_num_labels - i)]);
  }
}

}  // namespace grainprop
