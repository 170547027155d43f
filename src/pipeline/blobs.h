/// The connected pieces of a mask, as the clean-up needs them.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace grainprop {

/// One 8-connected piece. Its outlines are polygons through the centres of its boundary pixels.
class CBlob {
 public:
  /// Draws the piece with its holes filled. A single pixel, or an empty blob, draws nothing.
  void FillBlob(cv::Mat& picture, const cv::Scalar& colour) const;

 private:
  friend class CBlobResult;
  friend struct CBlobGetArea;
  using Outline = std::vector<cv::Point>;

  Outline m_outline;  ///< Starts at the pixel that a row-by-row scan meets first.
  std::vector<Outline> m_holes;
};

/// The area inside a blob's outline, less its holes. It is 0 for a line one pixel thick.
struct CBlobGetArea {
  double operator()(const CBlob& blob) const;
};

/// The pieces of the non-zero pixels of an 8-bit mask.
class CBlobResult {
 public:
  explicit CBlobResult(const cv::Mat& mask);

  /// Sets `blob` to the piece of that `rank` by area, from 0 for the largest, or to an empty blob
  /// if there are too few. Equal pieces rank as a row-by-row scan meets them.
  void GetNthBlob(CBlobGetArea criterion, int rank, CBlob& blob) const;

 private:
  std::vector<CBlob> m_blobs;
};

}  // namespace grainprop
