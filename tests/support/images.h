#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace grainprop {

/// A label image as text, one string per row: a digit is a label, '.' is -1 and '*' is -2.
using Sketch = std::vector<std::string>;

cv::Mat labelsFrom(const Sketch& sketch);
Sketch sketchOf(const cv::Mat& labels);

/// The share of the pixels that lie in the same region of `a` as of `b`, however the two are
/// numbered: each region of either image is matched with the one that it overlaps most, and the
/// worse of the two directions counts.
double agreement(const cv::Mat& a, const cv::Mat& b);

}  // namespace grainprop
