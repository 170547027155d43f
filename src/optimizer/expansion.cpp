/// Alpha-expansion: its two kinds of cycle and its move.
#include <utility>
#include <vector>

#include "optimizer/GCMinimizer.h"
#include "optimizer/move.h"

namespace grainprop {

GCMinimizer::EnergyType GCMinimizer::expansion(int max_cycles) {
  EnergyType energy = 0;
  if ((this->*m_bound_special_cases)(energy)) return energy;

  permuteLabelTable();
  updateLabelingInfo();
  const CycleScope scope(*this);
  return max_cycles == -1 ? runAdaptiveCycles() : runStandardCycles(max_cycles);
}

GCMinimizer::EnergyType GCMinimizer::runStandardCycles(int max_cycles) {
  printStatus1("starting alpha-expansion w/ standard cycles");
  EnergyType energy = compute_energy();
  m_moves_in_cycle = m_num_labels;
  for (int cycle = 1; cycle <= max_cycles; ++cycle) {
    const long long start = statusClock();
    const EnergyType previous = std::exchange(energy, oneExpansionIteration());
    printStatus1(cycle, false, start);
    if (energy == previous) break;
    permuteLabelTable();
  }
  return energy;
}

GCMinimizer::EnergyType GCMinimizer::oneExpansionIteration() {
  permuteLabelTable();
  const CycleScope scope(*this);
  m_moves_in_cycle = m_num_labels;
  for (const LabelID alpha : m_label_order) {
    if (alpha == kNoLabel) continue;
    alpha_expansion(alpha);
    ++m_moves_done;
  }
  return compute_energy();
}

/// Each cycle sorts a range of the label table into the labels that succeeded and those that
/// failed. When few succeeded they get cycles of their own, and the others wait until they settle.
GCMinimizer::EnergyType GCMinimizer::runAdaptiveCycles() {
  printStatus1("starting alpha-expansion w/ adaptive cycles");
  std::vector<LabelID> range_ends = {m_num_labels};  // Of nested ranges, the innermost last.
  LabelID first = 0;
  for (int cycle = 1; !range_ends.empty(); ++cycle) {
    const long long start = statusClock();
    const LabelID pass_start = first;
    LabelID end = range_ends.back();
    m_moves_in_cycle = end - first;
    for (m_moves_done = 0; first < end; ++m_moves_done) {
      if (m_label_order[first] != kNoLabel && alpha_expansion(m_label_order[first])) {
        ++first;
      } else {
        std::swap(m_label_order[first], m_label_order[--end]);
      }
    }

    if (first == pass_start) {
      first = range_ends.back();
      range_ends.pop_back();
    } else {
      if (end < range_ends.back() / 2) range_ends.push_back(end);
      first = 0;
    }
    printStatus1(cycle, false, start);
  }
  return compute_energy();
}

bool GCMinimizer::alpha_expansion(LabelID alpha_label) {
  assert(alpha_label >= 0 && alpha_label < m_num_labels);
  finalizeNeighbors();
  const long long start = statusClock();

  // Outside a cycle the caller has had the chance to change its costs unnoticed.
  if (m_moves_in_cycle == 0) m_cache_stale = true;
  updateLabelingInfo();

  const std::vector<SiteID> active_sites = (this->*m_bound_query_active)(alpha_label);
  const bool applied = !active_sites.empty() && cutExpansionMove(alpha_label, active_sites);
  printStatus2(alpha_label, kNoLabel, static_cast<int>(active_sites.size()), start);
  return applied;
}

/// Applies the best move if it beats keeping every label, and returns whether it did.
bool GCMinimizer::cutExpansionMove(LabelID alpha, Sites active_sites) {
  MoveScope move(*this, active_sites);
  if (m_bound_data_expansion) (this->*m_bound_data_expansion)(alpha, move.energy, active_sites);
  (this->*m_bound_smooth_expansion)(alpha, move.energy, active_sites);
  const EnergyType entry_fee = setupLabelCostsExpansion(alpha, move.energy, active_sites);

  if (move.minimize() + entry_fee >= m_move_base_energy) return false;
  (this->*m_bound_apply_labeling)(move.energy, active_sites, alpha);
  return true;
}

}  // namespace grainprop
