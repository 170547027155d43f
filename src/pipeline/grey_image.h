#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace grainprop {

/// Reads an image as 8-bit grey. Ends the process if it is missing, cut short or damaged.
cv::Mat readGreyImage(const std::string& filename);

}  // namespace grainprop
