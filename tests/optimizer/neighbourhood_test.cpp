/*
 * Pins down which neighbours and weights the optimizer reports for each site, and in which order.
 * The tests read the lists through one helper and compare them with lists written out by hand, for
 * grids and for general graphs. The order matters because costs are summed and asked for along
 * these lists. For general graphs the tests also fix when pairs become visible and when the
 * neighbourhood can no longer be changed.
 */
#include <gmock/gmock.h>

#include "optimizer/problem.h"

namespace grainprop {
namespace {

using testing::ElementsAre;
using Lists = std::vector<std::vector<int>>;

// Both members have one list per site, and entry i of a weight list belongs to entry i of the site
// list.
struct Neighbourhood {
  Lists sites;
  Lists weights;
};

Neighbourhood neighbourhoodOf(const GCMinimizer& gc) {
  Neighbourhood all;
  for (int site = 0; site < gc.numSites(); ++site) {
    int count = -1;
    const int* sites = nullptr;
    const int* weights = nullptr;
    gc.giveNeighborInfo(site, count, sites, weights);
    // The entries are copied, so the result stays valid when the optimizer was a temporary, as in
    // the grid test below.
    all.sites.emplace_back(sites, sites + count);
    all.weights.emplace_back(weights, weights + count);
  }
  return all;
}

TEST(Grid, ListsNeighboursInAFixedOrder) {
  EXPECT_EQ(neighbourhoodOf(GCMinimizerGridGraph(2, 2, 2)).sites,
            (Lists{{1, 2}, {0, 3}, {3, 0}, {2, 1}}));
  // Horizontal neighbours come before vertical ones, and the upper before the lower. In the middle
  // column, rows 0 and 2 list the right neighbour first, but row 1 the left one: site 4 gives 3,
  // 5, 1, 7.
  EXPECT_EQ(neighbourhoodOf(GCMinimizerGridGraph(3, 3, 2)).sites, (Lists{{1, 3},
                                                                         {2, 0, 4},
                                                                         {1, 5},
                                                                         {4, 0, 6},
                                                                         {3, 5, 1, 7},
                                                                         {4, 2, 8},
                                                                         {7, 3},
                                                                         {8, 6, 4},
                                                                         {7, 5}}));
}

TEST(Grid, APairHasTheWeightOfItsLeftOrUpperSite) {
  const int smooth[] = {0, 2, 2, 0};
  const int v_weights[] = {10, 11, 12};
  // Indexed by the left site of a pair. Sites 2 and 5 end their rows, so 22 belongs to no pair,
  // and no entry is needed for site 5.
  const int h_weights[] = {20, 21, 22, 23, 24};
  GCMinimizerGridGraph gc(3, 2, 2);
  gc.setSmoothCostVH(smooth, h_weights, h_weights);
  // Replaces the weights of the call before, which would have given the vertical pairs 20, 21 and
  // 22.
  gc.setSmoothCostVH(smooth, v_weights, h_weights);
  EXPECT_EQ(neighbourhoodOf(gc).weights,
            (Lists{{20, 10}, {21, 20, 11}, {21, 12}, {23, 10}, {24, 23, 11}, {24, 12}}));
  gc.setLabel(0, 1);
  // Only site 0 differs from its neighbours, at weights 20 and 10, so the energy is 2 * (20 + 10).
  EXPECT_EQ(gc.giveSmoothEnergy(), 60);
}

TEST(GeneralGraph, PairsBecomeArraysInTheOrderOfTheBlockList) {
  GCMinimizerGeneralGraph gc(4, 2);
  for (int weight = 1; weight <= 10; ++weight) gc.setNeighbors(0, 1, weight);
  gc.setNeighbors(2, 2, 7);
  // Pairs that were added stay invisible until the neighbourhood is finalized.
  EXPECT_EQ(neighbourhoodOf(gc).sites, Lists(4));

  gc.finalizeNeighbors();
  const Neighbourhood all = neighbourhoodOf(gc);
  EXPECT_EQ(all.sites, (Lists{std::vector(10, 1), std::vector(10, 0), {2, 2}, {}}));
  // The weights come in blocks of four, the newest block first, but in the order of insertion
  // within a block. A site paired with itself, like site 2, is listed twice.
  EXPECT_THAT(all.weights[1], ElementsAre(9, 10, 5, 6, 7, 8, 1, 2, 3, 4));
}

TEST(GeneralGraph, TheNeighbourhoodIsGivenOnlyOnce) {
  const int counts[] = {1, 1};
  const int sites[] = {1, 0};
  const int weight = 9;
  const int* const index_arrays[] = {&sites[0], &sites[1]};
  const int* const weight_arrays[] = {&weight, &weight};

  for (const bool adopt : {false, true}) {
    GCMinimizerGeneralGraph gc(2, 2);
    const auto adoptArrays = [&] { gc.setAllNeighbors(counts, index_arrays, weight_arrays); };
    gc.setLabel(0, 1);
    gc.setNeighbors(0, 1, 3);
    if (adopt) adoptArrays();
    // Without adopted arrays, this query is the only step between adding a pair and the refusals
    // below, so asking for the energy is enough to close the neighbourhood.
    const long long energy = gc.giveSmoothEnergy();
    EXPECT_EQ(energy, adopt ? 9 : 3);

    EXPECT_EQ(errorOf(adoptArrays), "Already set up neighborhood system.");
    EXPECT_EQ(errorOf([&] { gc.setNeighbors(0, 1); }), "Already set up neighborhood system.");
    EXPECT_EQ(gc.giveSmoothEnergy(), energy);
  }
}

}  // namespace
}  // namespace grainprop
