/// What the junction and edge stages share: both plant seeds, let a cut grow a new region from
/// each, and keep the regions that look like grains.
#pragma once

#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "pipeline/data_term.h"
#include "pipeline/local_window.h"

namespace grainprop {

/// The label of the new region in the cut of a window of `regions`. It is the highest.
inline int newRegionLabel(const std::vector<int>& regions) {
  return static_cast<int>(regions.size()) + 1;
}

/// The data term of the shifted window `seedimg`, in which the `seeds` already have the new label.
///
/// The outside stays as it is, each region is allowed within its dilation, and the new region
/// within `territory`. So that no region vanishes, the seeds allow only the new label and a
/// region's centroid no other than its own. Where that label cannot reach its centroid, none is
/// allowed.
std::unique_ptr<int[]> seededDataTerm(const cv::Mat& seedimg, const std::vector<int>& regions,
                                      const std::vector<cv::Point>& seeds, const Patch& territory,
                                      const Dilation& dilation);

/// Judges the cuts of one stage, and collects those that it accepts in the stage's output.
class NewRegions {
 public:
  /// `seedimg` is the stage's input. A new region needs at least `min_size` pixels.
  NewRegions(const cv::Mat& seedimg, int min_size);

  /// Accepts `cut` if its new region is large enough, has a bright border with each old region, and
  /// leaves each enough of its pixels. It then gets a fresh label and overwrites earlier results.
  void consider(const LocalWindow& window, const cv::Mat& cut);

  int count() const { return m_count; }
  const cv::Mat& seedout() const { return m_seedout; }

 private:
  bool admits(const LocalWindow& window, const cv::Mat& result) const;

  std::vector<int> m_sizes;  ///< Of the input's labels.
  int m_min_size;
  int m_count = 0;
  cv::Mat m_seedout;
};

}  // namespace grainprop
