/// A neighbourhood that the caller lists.
#include <iterator>
#include <numeric>

#include "optimizer/GCMinimizer.h"

namespace grainprop {
namespace {

constexpr const char* kAlreadySetUp = "Already set up neighborhood system.";

}  // namespace

GCMinimizerGeneralGraph::GCMinimizerGeneralGraph(SiteID num_sites, LabelID num_labels)
    : GCMinimizer(num_sites, num_labels) {
  assert(num_sites > 1 && num_labels > 1);
}

// Records the pair once for each end: setNeighbors(3, 7, 5) puts {7, 5} in the list of site 3 and
// {3, 5} in that of site 7. A pair given twice is kept twice.
void GCMinimizerGeneralGraph::setNeighbors(SiteID site1, SiteID site2, EnergyTermType weight) {
  assert(site1 < m_num_sites && site1 >= 0 && site2 < m_num_sites && site2 >= 0);
  if (!m_needs_finalize) handleError(kAlreadySetUp);

  allocateOrRaise([&] {
    if (m_nbr_lists.empty()) m_nbr_lists = std::vector<LinkedBlockList>(m_num_sites);
    m_nbr_entries.insert(m_nbr_entries.end(), {{site2, weight}, {site1, weight}});
  });
  // The lists store the addresses of the entries, so the container has to leave its elements in
  // place as it grows.
  m_nbr_lists[site1].addFront(&*std::prev(m_nbr_entries.end(), 2));
  m_nbr_lists[site2].addFront(&m_nbr_entries.back());
}

// Copies the counts and the outer arrays of pointers, but not the neighbours and weights behind
// them. These stay the caller's and must live as long as the neighbourhood is read.
void GCMinimizerGeneralGraph::setAllNeighbors(const SiteID* counts,
                                              const SiteID* const* index_arrays,
                                              const EnergyTermType* const* weight_arrays) {
  if (m_neighbor_total > 0) handleError(kAlreadySetUp);

  allocateOrRaise([&] {
    m_nbr_index_arrays.assign(index_arrays, index_arrays + m_num_sites);
    m_nbr_weight_arrays.assign(weight_arrays, weight_arrays + m_num_sites);
    m_neighbor_count.assign(counts, counts + m_num_sites);
  });
  stopCollecting();
}

void GCMinimizerGeneralGraph::finalizeNeighbors() {
  if (!m_needs_finalize) return;

  allocateOrRaise([&] {
    // Must cover every push_back to come: pointers into these arrays are saved while they fill,
    // and a reallocation would leave those of earlier sites dangling.
    m_own_indices.reserve(m_nbr_entries.size());
    m_own_weights.reserve(m_nbr_entries.size());
    m_nbr_index_arrays.resize(m_num_sites);
    m_nbr_weight_arrays.resize(m_num_sites);
    m_neighbor_count.resize(m_num_sites);
  });
  for (SiteID site = 0; site < std::ssize(m_nbr_lists); ++site) storeNeighborsOf(site);
  stopCollecting();
}

/// Appends the site's list to the optimizer's own arrays, which have room and so do not move.
void GCMinimizerGeneralGraph::storeNeighborsOf(SiteID site) {
  LinkedBlockList& list = m_nbr_lists[site];
  if (list.isEmpty()) return;

  // Taken before the site's entries are appended, so it marks where they begin. If site 0 has 2
  // neighbours and site 1 has 3, site 2 starts at offset 5.
  m_nbr_index_arrays[site] = m_own_indices.data() + m_own_indices.size();
  m_nbr_weight_arrays[site] = m_own_weights.data() + m_own_weights.size();
  for (list.setCursorFront(); list.hasNext(); ++m_neighbor_count[site]) {
    const auto* const entry = static_cast<const NeighborEntry*>(list.next());
    m_own_indices.push_back(entry->site);
    m_own_weights.push_back(entry->weight);
  }
}

void GCMinimizerGeneralGraph::stopCollecting() {
  m_neighbor_total = std::accumulate(m_neighbor_count.begin(), m_neighbor_count.end(), 0LL);
  m_needs_finalize = false;
  m_nbr_lists = std::vector<LinkedBlockList>();
  m_nbr_entries.clear();
}

void GCMinimizerGeneralGraph::giveNeighborInfo(SiteID site, SiteID& count, const SiteID*& neighbors,
                                               const EnergyTermType*& weights) const {
  // Until collecting stops, the per-site arrays may still be empty, so they are not indexed and
  // the site reports no neighbours.
  count = m_needs_finalize ? 0 : m_neighbor_count[site];
  neighbors = m_needs_finalize ? nullptr : m_nbr_index_arrays[site];
  weights = m_needs_finalize ? nullptr : m_nbr_weight_arrays[site];
}

}  // namespace grainprop
