/// Sections through a made-up block of metal, for the demo, the benchmark and the tests.
///
/// The grains are warped cells around scattered points in space, so from one section to the next
/// their boundaries drift, and some grains appear or vanish. The block is always the same.
#pragma once

#include <opencv2/core.hpp>

namespace grainprop {

struct Section {
  cv::Mat labels;  ///< The true grain of each pixel. A grain has the same number in all sections.
  cv::Mat slice;   ///< The micrograph: dark grains, bright boundaries, noise.
  cv::Mat map;     ///< The micrograph smoothed and stretched, as a user might make a map.
};

/// The section number `n`, from 0.
Section syntheticSection(cv::Size size, int n);

/// The mask of the pixels that have a neighbour with another label.
cv::Mat boundariesOf(const cv::Mat& labels);

}  // namespace grainprop
