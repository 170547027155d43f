#include "optimizer/swap_shortcut.h"

#include <algorithm>
#include <cstring>

#include "optimizer/cost_functors.h"
#include "optimizer/move.h"

namespace grainprop {

GCMinimizer::SwapShortcut::SwapShortcut(GCMinimizer& gc)
    : m_gc(gc), m_allowed(gc.m_num_labels), m_label_energy(gc.m_num_labels) {
  findAllowedRuns();

  const auto& costs = gc.dataCosts<DataCostFnFromArray>();
  for (SiteID site = 0; site < gc.m_num_sites; ++site) {
    const LabelID label = gc.m_site_labels[site];
    if (const EnergyTermType cost = costs.compute(site, label)) m_label_energy[label] += cost;
    gc.forEachNeighbor(site, [&](SiteID other, EnergyTermType weight) {
      if (gc.m_site_labels[other] != label && other < site) bookPair(site, other, weight);
    });
  }
}

void GCMinimizer::SwapShortcut::findAllowedRuns() {
  const EnergyTermType* const costs = m_gc.dataCosts<DataCostFnFromArray>().cost_array;
  const std::size_t num_labels = m_gc.m_num_labels;
  const std::size_t size = num_labels * m_gc.m_num_sites;

  // A run stays open, reaching to the last site, until a site forbids its label.
  const auto visit = [&](std::size_t index) {
    const auto site = static_cast<SiteID>(index / num_labels);
    std::vector<Run>& runs = m_allowed[index % num_labels];
    const bool open = !runs.empty() && runs.back().end == m_gc.m_num_sites;
    const bool allowed = costs[index] < GC_MAX_ENERGYTERM;
    if (allowed && !open) runs.push_back({site, m_gc.m_num_sites});
    if (open && !allowed) runs.back().end = site;
  };
  for (std::size_t index = 0; index < num_labels; ++index) visit(index);

  // The array can be gigabytes, and nearly every cost in it repeats that of the site before.
  constexpr std::size_t kBlock = 16;
  for (std::size_t block = num_labels; block < size; block += kBlock) {
    const std::size_t end = std::min(block + kBlock, size);
    if (std::equal(costs + block, costs + end, costs + block - num_labels)) continue;
    for (std::size_t index = block; index < end; ++index) {
      if (costs[index] != costs[index - num_labels]) visit(index);
    }
  }
}

std::vector<GCMinimizer::SiteID> GCMinimizer::SwapShortcut::contestedSites(LabelID alpha,
                                                                           LabelID beta) const {
  std::vector<SiteID> sites;
  auto a = m_allowed[alpha].begin();
  auto b = m_allowed[beta].begin();
  while (a != m_allowed[alpha].end() && b != m_allowed[beta].end()) {
    const SiteID end = std::min(a->end, b->end);
    for (SiteID site = std::max(a->begin, b->begin); site < end; ++site) {
      const LabelID label = m_gc.m_site_labels[site];
      if (label == alpha || label == beta) sites.push_back(site);
    }
    ++(a->end == end ? a : b);
  }
  return sites;
}

void GCMinimizer::SwapShortcut::relabel(SiteID site, LabelID label) {
  bookSite(site, -1);
  m_gc.m_site_labels[site] = label;
  bookSite(site, +1);
}

/// Adds (`sign` 1) or takes away (-1) all terms that touch `site`.
void GCMinimizer::SwapShortcut::bookSite(SiteID site, int sign) {
  const LabelID label = m_gc.m_site_labels[site];
  m_label_energy[label] +=
      EnergyType{sign} * m_gc.dataCosts<DataCostFnFromArray>().compute(site, label);
  m_gc.forEachNeighbor(site, [&](SiteID other, EnergyType weight) {
    if (m_gc.m_site_labels[other] != label) bookPair(site, other, sign * weight);
  });
}

void GCMinimizer::SwapShortcut::bookPair(SiteID site, SiteID other, EnergyType weight) {
  const EnergyType term = weight * (m_gc.*m_gc.m_bound_pair_cost)(site, other);
  m_label_energy[m_gc.m_site_labels[site]] += term;
  m_label_energy[m_gc.m_site_labels[other]] += term;
  m_smooth_energy += term;
}

}  // namespace grainprop
