/// A few regions, cut out of a label image so that they can be cut anew.
///
/// On its way a window of k listed regions holds these values:
///
///                   a listed region       any other pixel   a new region
///     cleared       its label             kUnassigned
///     shifted, cut  its place, 1 to k     kOutside          k + 1
///     back-mapped   its label             kUnassigned       kNewRegion
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "pipeline/data_term.h"

namespace grainprop {

inline constexpr int kUnassigned = -1;
inline constexpr int kNewRegion = -2;
inline constexpr int kOutside = 0;

/// The bounding box of the pixels of `regions`. An empty list ends the process.
cv::Rect getWindow(const std::vector<int>& regions, const cv::Mat& labels);

/// The same from the image's `regionBoxes`, which a stage finds once for all its windows.
cv::Rect getWindow(const std::vector<int>& regions, const std::vector<cv::Rect>& boxes);

/// Makes the pixels of `seedimg`, in place, a cleared window, and returns it.
cv::Mat clearRegions(cv::Mat seedimg, const std::vector<int>& regions);

/// The shifted window of the cleared window `seedimg`.
cv::Mat shiftSubregion(const cv::Mat& seedimg, const std::vector<int>& regions);

/// The back-mapped window of the cut `newseedimg`. What is unassigned in the cleared window
/// `seedimg` stays so, whatever the cut gave it.
cv::Mat shiftBackSubregion(const cv::Mat& seedimg, const cv::Mat& newseedimg,
                           const std::vector<int>& regions);

/// The window of one candidate of a stage.
struct LocalWindow {
  /// `boxes` are the `regionBoxes` of `seedimg`.
  LocalWindow(const cv::Mat& img, const cv::Mat& seedimg, const std::vector<cv::Rect>& boxes,
              const std::vector<int>& regions);

  cv::Mat mapBack(const cv::Mat& cut) const { return shiftBackSubregion(cleared, cut, regions); }

  /// Writes the assigned pixels of a back-mapped window, a new region as `new_label`.
  void writeBack(const cv::Mat& result, int new_label, cv::Mat& seedout) const;

  const std::vector<int> regions;
  const cv::Rect win;
  const cv::Mat grey;  ///< A view of the slice.
  const cv::Mat cleared;
  const cv::Mat shifted;
};

/// Allows `label` on the pixels of `patch` that are not outside in the shifted window `seedimg`.
void allowInside(DataTerm& data, int label, const Patch& patch, const cv::Mat& seedimg);

/// The boxes of the labels 0 to k of the shifted window `seedimg` of k `regions`.
std::vector<cv::Rect> windowBoxes(const cv::Mat& seedimg, const std::vector<int>& regions);

/// The data term that keeps the outside of the shifted window `seedimg` as it is, and allows each
/// region of its `windowBoxes` within its dilation. Any further label is still forbidden.
DataTerm windowDataTerm(const cv::Mat& seedimg, const std::vector<cv::Rect>& boxes, int num_labels,
                        const Dilation& dilation);

/// Cuts the grey window `img` from the labels `seedimg`; any two labels may meet.
cv::Mat cutWindow(const cv::Mat& img, const cv::Mat& seedimg, const int* data, int num_labels);

}  // namespace grainprop
