/// The one place where the pipeline runs the optimizer.
#pragma once

#include <memory>

#include <opencv2/core.hpp>

namespace grainprop {

/// The cost of a label that a pixel may not take, and of two labels that may not meet.
inline constexpr int kForbiddenCost = 10000000;

/// What `smoothFn` needs to know of a problem.
struct ForSmoothFn {
  int num_labels = 0;
  cv::Mat adj;                 ///< Labels may meet where it is not 0.
  const int* sites = nullptr;  ///< The grey value of each site.
};

/// The cost of the labels `l1` and `l2` on the neighbouring sites `s1` and `s2`: the brighter the
/// brighter of the two is, the cheaper is a boundary. `extraData` points to a `ForSmoothFn`.
int smoothFn(int s1, int s2, int l1, int l2, void* extraData);

/// Runs one swap cycle on a grid of `seedimg`'s size, at least 2 by 2, and returns the label of
/// each site. It starts from the labels of `seedimg` if `initialize`, else from label 0.
///
/// `data` holds the data costs, none negative, `sites` the grey values, and the symmetric matrix
/// `adj` says which labels may meet. Warns if the result has a data cost. An error of the optimizer
/// ends the process.
std::unique_ptr<int[]> graphCut(const int* data, const int* sites, const cv::Mat& seedimg,
                                const cv::Mat& adj, int num_labels, bool initialize);

}  // namespace grainprop
