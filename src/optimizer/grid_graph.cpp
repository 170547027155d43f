/// The neighbourhood of a 4-connected grid.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "optimizer/GCMinimizer.h"

namespace grainprop {
namespace {

// Multiplies in long long, so that the range check sees the true product: 65536 by 32768 gives
// 2147483648, one more than a signed 32-bit number holds.
GCMinimizer::SiteID countSites(long long width, long long height, int num_labels) {
  if (num_labels < 2 || width * height < 1) return 0;  // The base class's complaints come first.
  if (!std::in_range<GCMinimizer::SiteID>(width * height)) {
    GCMinimizer::handleError("Number of sites must fit in 32 bits");
  }
  return static_cast<GCMinimizer::SiteID>(width * height);
}

}  // namespace

GCMinimizerGridGraph::GCMinimizerGridGraph(SiteID width, SiteID height, LabelID num_labels)
    : GCMinimizer(countSites(width, height, num_labels), num_labels),
      m_grid_width(width),
      m_grid_height(height) {
  // clang-format off
  assert((width > 1) && (height > 1) && (num_labels > 1 ));
  // clang-format on
  m_neighbor_count.resize(m_num_sites);
  // Left uninitialized, because the nine rectangles below cover each site exactly once: the
  // interior, four sides and four corners. This needs both dimensions above 1; at width 1 the left
  // and right columns would be the same sites. At width 2 the interior is merely empty.
  m_nbr_table = std::make_unique_for_overwrite<std::array<SiteID, kMaxNeighbors>[]>(m_num_sites);

  // The order of a site's neighbours is the order in which its smoothness costs are asked for.
  const SiteID left = -1;
  const SiteID right = 1;
  const SiteID up = -width;
  const SiteID down = width;
  const SiteID last_x = m_grid_width - 1;
  const SiteID last_y = m_grid_height - 1;
  setupNeighbData(1, last_y, 1, last_x, 4, {left, right, up, down});
  setupNeighbData(1, last_y, 0, 1, 3, {right, up, down});
  setupNeighbData(1, last_y, last_x, width, 3, {left, up, down});
  setupNeighbData(0, 1, 1, last_x, 3, {right, left, down});
  setupNeighbData(last_y, height, 1, last_x, 3, {right, left, up});
  setupNeighbData(0, 1, 0, 1, 2, {right, down});
  setupNeighbData(0, 1, last_x, width, 2, {left, down});
  setupNeighbData(last_y, height, 0, 1, 2, {right, up});
  setupNeighbData(last_y, height, last_x, width, 2, {left, up});
}

/// Gives every site of a rectangle the `count` neighbours at `offsets` from it.
void GCMinimizerGridGraph::setupNeighbData(SiteID y_begin, SiteID y_end, SiteID x_begin,
                                           SiteID x_end, SiteID count,
                                           std::array<SiteID, kMaxNeighbors> offsets) {
  for (SiteID y = y_begin; y < y_end; ++y) {
    const SiteID row = y * m_grid_width;
    for (SiteID site = row + x_begin; site < row + x_end; ++site) {
      m_neighbor_count[site] = count;
      // Offsets that the caller left out are 0, so the spare slots name the site itself: site 0 of
      // a grid 3 wide gets 1, 3, 0, 0. The count of 2 keeps readers off them.
      for (std::size_t k = 0; k < kMaxNeighbors; ++k) m_nbr_table[site][k] = site + offsets[k];
    }
    m_neighbor_total += static_cast<long long>(count) * (x_end - x_begin);
  }
}

void GCMinimizerGridGraph::giveNeighborInfo(SiteID site, SiteID& count, const SiteID*& neighbors,
                                            const EnergyTermType*& weights) const {
  count = m_neighbor_count[site];
  neighbors = m_nbr_table[site].data();
  weights = m_has_weights ? m_nbr_weights[site].data() : m_unit_weights.data();
}

// Lists, in ascending order, the sites whose label differs from the one before or the one above.
// Site 0 is left out, and the rest of the first row is always in, which also keeps site - width
// from going negative. With width 3 and labels 0 0 1 / 0 0 1 the result is 1, 2, 3, 5; site 3 is
// compared with site 2, the end of the row above.
std::vector<GCMinimizer::SiteID> GCMinimizerGridGraph::sitesBehindBoundaries() const {
  const std::span labels(m_site_labels);
  const SiteID width = m_grid_width;
  std::vector<SiteID> sites;
  for (SiteID site = 1; site < std::ssize(labels); ++site) {
    if (site < width || labels[site] != labels[site - 1] || labels[site] != labels[site - width]) {
      sites.push_back(SiteID{site});
    }
  }
  return sites;
}

void GCMinimizerGridGraph::setSmoothCostVH(const EnergyTermType* smooth_costs,
                                           const EnergyTermType* v_weights,
                                           const EnergyTermType* h_weights) {
  setSmoothCost(smooth_costs);
  computeNeighborWeights(v_weights, h_weights);
  // Set last, so that giveNeighborInfo turns to the weight table only once it is filled.
  m_has_weights = true;
}

void GCMinimizerGridGraph::computeNeighborWeights(const EnergyTermType* v_weights,
                                                  const EnergyTermType* h_weights) {
  m_nbr_weights.resize(m_num_sites);
  for (SiteID site = 0; site < m_num_sites; ++site) {
    for (SiteID k = 0; k < m_neighbor_count[site]; ++k) {
      const SiteID other = m_nbr_table[site][k];
      // A distance of 1 means the same row, as the width is above 1. Taking the smaller site gives
      // both ends of a link the same weight: with width 3, sites 4 and 5 share h_weights[4], and
      // sites 1 and 4 share v_weights[1].
      const EnergyTermType* const weights = std::abs(other - site) == 1 ? h_weights : v_weights;
      m_nbr_weights[site][k] = weights[std::min(site, other)];
    }
  }
}

}  // namespace grainprop
