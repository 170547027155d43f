/*
 * Finds a cheap labelling of a pixel grid with the GC optimizer. `graphCut` hands over the costs,
 * runs the swap cycle and copies the labels out. Meanwhile the optimizer calls back into
 * `smoothFn`, which reads the adjacency and the grey values through a pointer to a local of
 * `graphCut`, so that object and the caller's arrays must outlive the run.
 */
#include "pipeline/graph_cut.h"

#include <algorithm>
#include <iostream>

#include "matutil/matutil.h"
#include "optimizer/GCMinimizer.h"

namespace grainprop {

static_assert(kForbiddenCost == GC_MAX_ENERGYTERM);

int smoothFn(int s1, int s2, int l1, int l2, void* extraData) {
  if (l1 == l2) return 0;
  const auto& problem = *static_cast<const ForSmoothFn*>(extraData);
  if (problem.adj.at<int>(l1, l2) == 0) return kForbiddenCost;
  // Integer division: if the brighter site is 0 the boundary costs 255, at 9 it costs 25, and at
  // 255 nothing.
  return 255 / (1 + std::max(problem.sites[s1], problem.sites[s2]));
}

std::unique_ptr<int[]> graphCut(const int* data, const int* sites, const cv::Mat& seedimg,
                                const cv::Mat& adj, int num_labels, bool initialize) {
  const int width = seedimg.cols;
  const int height = seedimg.rows;
  auto result = std::make_unique_for_overwrite<int[]>(seedimg.total());
  try {
    ForSmoothFn toFn{num_labels, adj, sites};
    GCMinimizerGridGraph gc(width, height, num_labels);
    for (int y = 0; initialize && y < height; ++y) {
      for (int x = 0; x < width; ++x) gc.setLabel(sub2ind(x, y, width), seedimg.at<int>(y, x));
    }
    gc.setDataCost(data);
    gc.setSmoothCost(smoothFn, &toFn);
    gc.assumeBoundaryCosts();

    gc.swap(1);

    gc.whatLabel(0, gc.numSites(), result.get());
    if (gc.giveDataEnergy() > 0) std::cout << "WARNING: NONZERO DATA COST" << std::endl;
  } catch (const GCException& error) {
    error.Report();
  }
  return result;
}

}  // namespace grainprop
