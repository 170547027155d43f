#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace grainprop {

/// A label image as text, one string per row: a digit is a label, '.' is -1 and '*' is -2.
using Sketch = std::vector<std::string>;

cv::Mat labelsFrom(const Sketch& sketch);
Sketch sketchOf(const cv::Mat& labels);

}  // namespace grainprop
