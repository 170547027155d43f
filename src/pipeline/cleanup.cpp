/// The clean-up that runs before and after every stage.
#include <algorithm>
#include <iostream>
#include <iterator>
#include <span>

#include "pipeline/blobs.h"
#include "pipeline/grainprop.h"

namespace grainprop {
namespace {

/// Gives every inner pixel that stands alone in its row or its column the label to its left. Later
/// pixels see the change, so a horizontal line goes along its whole length.
cv::Mat withoutThinLines(const cv::Mat& regionsin) {
  cv::Mat1i regions = regionsin.clone();
  for (int y = 1; y < regions.rows - 1; ++y) {
    for (int x = 1; x < regions.cols - 1; ++x) {
      const int label = regions(y, x);
      const bool alone_in_row = label != regions(y, x - 1) && label != regions(y, x + 1);
      const bool alone_in_column = label != regions(y - 1, x) && label != regions(y + 1, x);
      if (alone_in_row || alone_in_column) regions(y, x) = regions(y, x - 1);
    }
  }
  return regions;
}

/// The largest piece of each label with its holes filled, higher labels over lower ones, and
/// `kUnassigned` elsewhere. `regions` must have no gaps in its numbering.
cv::Mat largestPieces(const cv::Mat& regions) {
  cv::Mat regions_out(regions.size(), CV_32SC1, cv::Scalar(kUnassigned));
  const std::vector<cv::Rect> boxes = regionBoxes(regions);
  for (int label = 0; label < std::ssize(boxes); ++label) {
    CBlob blob;
    CBlobResult(selectRegion(regions(boxes[label]), label)).GetNthBlob(CBlobGetArea(), 0, blob);
    cv::Mat canvas = regions_out(boxes[label]);
    blob.FillBlob(canvas, label);
  }
  return regions_out;
}

/// The label of the first neighbour that has one: left, up, right, down.
int neighbourLabel(const cv::Mat& regions, cv::Point pixel) {
  const cv::Rect frame({0, 0}, regions.size());
  for (const cv::Point step : {cv::Point(-1, 0), {0, -1}, {1, 0}, {0, 1}}) {
    const int label = frame.contains(pixel + step) ? regions.at<int>(pixel + step) : kUnassigned;
    if (label != kUnassigned) return label;
  }
  return kUnassigned;
}

/// Hands the unassigned pixels to their neighbours, row by row, in as many passes as it takes.
void fillFromNeighbours(cv::Mat& regions) {
  while (mat_min(regions) < 0) {
    std::cout << "Cleaning" << std::endl;
    for (int y = 0; y < regions.rows; ++y) {
      for (int x = 0; x < regions.cols; ++x) {
        int& label = regions.at<int>(y, x);
        if (label == kUnassigned) label = neighbourLabel(regions, {x, y});
      }
    }
  }
}

}  // namespace

cv::Mat regionCompact(const cv::Mat& regionsin) {
  cv::Mat regions = regionsin.clone();
  const std::span pixels(regions.ptr<int>(), regions.total());

  // Most pixels repeat the one before, so both passes look at a run of them only once.
  std::vector<int> labels;
  std::ranges::unique_copy(pixels, std::back_inserter(labels));
  std::erase_if(labels, [](int label) { return label < 0; });
  std::ranges::sort(labels);
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());

  int rank = 0;
  for (int& pixel : pixels) {
    if (pixel < 0) continue;
    if (pixel != labels[rank]) {
      rank = static_cast<int>(std::ranges::lower_bound(labels, pixel) - labels.begin());
    }
    pixel = rank;
  }
  return regions;
}

cv::Mat regionClean(const cv::Mat& regionsin) {
  cv::Mat regions_out = largestPieces(regionCompact(withoutThinLines(regionsin)));
  if (mat_max(regions_out) == kUnassigned) regions_out = 0;  // There is no label to spread.
  fillFromNeighbours(regions_out);
  return regions_out;
}

}  // namespace grainprop
