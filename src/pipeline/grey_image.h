#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace grainprop {

/// Reads an image as 8-bit grey. Ends the process if OpenCV cannot read it, or if it is a TIFF
/// whose pixel data fails to decode or is reported as corrupt JPEG. Damage that decodes without
/// complaint, as all damage to uncompressed pixels does, goes unnoticed.
cv::Mat readGreyImage(const std::string& filename);

}  // namespace grainprop
