/*
 * Carries a few regions from the full label image into a small window and back. `LocalWindow` cuts
 * out their common box, blanks other labels and renumbers the listed ones by their place.
 * `windowDataTerm` and `cutWindow` work on these places, then `mapBack` restores the labels and
 * `writeBack` puts them into the full image. Both directions rely on the same `regions` list in
 * the same order.
 */
#include "pipeline/local_window.h"

#include <algorithm>
#include <iostream>
#include <numeric>

#include "matutil/fail.h"
#include "matutil/matutil.h"
#include "pipeline/graph_cut.h"
#include "pipeline/regions.h"

namespace grainprop {

cv::Rect getWindow(const std::vector<int>& regions, const cv::Mat& labels) {
  // By their places in the list, since the labels themselves may be negative or huge.
  std::vector<int> places(regions.size());
  // Places start at 1 because 0 is `kOutside`.
  std::iota(places.begin(), places.end(), 1);
  return getWindow(places, windowBoxes(shiftSubregion(labels, regions), regions));
}

cv::Rect getWindow(const std::vector<int>& regions, const std::vector<cv::Rect>& boxes) {
  if (regions.empty()) failOn(std::cout, "No regions to generate window");
  cv::Rect win;
  // The labels index `boxes` directly, so each must be at least 0 and below its size. OpenCV's
  // union ignores an empty rectangle, so the empty start does not pull the window to the origin.
  for (const int region : regions) win |= boxes[region];
  return win;
}

// The header is passed by value but the pixels are shared, so the caller's image changes too.
// `LocalWindow` passes a clone for that reason.
cv::Mat clearRegions(cv::Mat seedimg, const std::vector<int>& regions) {
  for (int y = 0; y < seedimg.rows; ++y) {
    int* const row = seedimg.ptr<int>(y);
    std::replace_if(
        row, row + seedimg.cols,
        [&](int label) { return std::ranges::find(regions, label) == regions.end(); }, kUnassigned);
  }
  return seedimg;
}

cv::Mat shiftSubregion(const cv::Mat& seedimg, const std::vector<int>& regions) {
  cv::Mat shifted_seed(seedimg.size(), CV_32SC1);
  for (int y = 0; y < seedimg.rows; ++y) {
    const int* const row = seedimg.ptr<int>(y);
    std::transform(row, row + seedimg.cols, shifted_seed.ptr<int>(y), [&](int label) {
      // Searching from the back yields the place without a further step: in the list 7, 3, 9 the
      // label 3 gives 2, and a label that is missing gives 0. If a label is listed twice, its
      // later place counts.
      const auto place = regions.rend() - std::find(regions.rbegin(), regions.rend(), label);
      if (place > 0) return static_cast<int>(place);
      return label == kUnassigned ? kOutside : kUnassigned;
    });
  }
  return shifted_seed;
}

cv::Mat shiftBackSubregion(const cv::Mat& seedimg, const cv::Mat& newseedimg,
                           const std::vector<int>& regions) {
  const auto mapBack = [&](int origval, int newval) {
    // Tested first, so that the outside never reaches the lookup below. With the regions 7, 3, 9,
    // a cut value of 2 then gives 3, and 4 gives `kNewRegion`.
    if (origval == kUnassigned || newval == kOutside) return kUnassigned;
    return newval >= 1 && newval <= std::ssize(regions) ? regions[newval - 1] : kNewRegion;
  };
  cv::Mat new_shifted_seed(newseedimg.size(), CV_32SC1);
  for (int y = 0; y < newseedimg.rows; ++y) {
    const int* const row = seedimg.ptr<int>(y);
    std::transform(row, row + newseedimg.cols, newseedimg.ptr<int>(y), new_shifted_seed.ptr<int>(y),
                   mapBack);
  }
  return new_shifted_seed;
}

// The members are initialised in the order of their declaration in the struct, and `cleared` needs
// `win` as `shifted` needs `cleared`, so that order must stay.
LocalWindow::LocalWindow(const cv::Mat& img, const cv::Mat& seedimg,
                         const std::vector<cv::Rect>& boxes, const std::vector<int>& regions)
    : regions(regions),
      win(getWindow(regions, boxes)),
      grey(img(win)),
      cleared(clearRegions(seedimg(win).clone(), regions)),
      shifted(shiftSubregion(cleared, regions)) {}

void LocalWindow::writeBack(const cv::Mat& result, int new_label, cv::Mat& seedout) const {
  for (int y = 0; y < result.rows; ++y) {
    for (int x = 0; x < result.cols; ++x) {
      const int label = result.at<int>(y, x);
      const cv::Point pixel(win.x + x, win.y + y);
      if (label != kUnassigned && boundsCheck(seedout, pixel)) {
        seedout.at<int>(pixel) = label == kNewRegion ? new_label : label;
      }
    }
  }
}

void allowInside(DataTerm& data, int label, const Patch& patch, const cv::Mat& seedimg) {
  if (patch.box.empty()) return;
  data.allow(label, {patch.box, patch.mask - selectRegion(seedimg(patch.box), kOutside)});
}

std::vector<cv::Rect> windowBoxes(const cv::Mat& seedimg, const std::vector<int>& regions) {
  std::vector<cv::Rect> boxes = regionBoxes(seedimg);
  // Gives a listed region without pixels at the end of the list an empty box, and drops the box of
  // a new region k + 1 whose seed is already in the window.
  boxes.resize(regions.size() + 1);
  return boxes;
}

DataTerm windowDataTerm(const cv::Mat& seedimg, const std::vector<cv::Rect>& boxes, int num_labels,
                        const Dilation& dilation) {
  DataTerm data(seedimg.size(), num_labels);
  // Outside pixels are opened for `kOutside` alone, and `allowInside` leaves them out for the
  // regions, so the outline of the window's regions holds.
  data.allow(kOutside, {cv::Rect({0, 0}, seedimg.size()), selectRegion(seedimg, kOutside)});
  for (int label = 1; label < std::ssize(boxes); ++label) {
    allowInside(data, label, dilation.ofRegion(seedimg, label, boxes[label]), seedimg);
  }
  return data;
}

cv::Mat cutWindow(const cv::Mat& img, const cv::Mat& seedimg, const int* data, int num_labels) {
  const cv::Mat adj = cv::Mat::ones(num_labels, num_labels, CV_32SC1);
  // The temporary array of `toLinear` lives until the end of this statement, which is long enough
  // for the cut.
  const auto result = graphCut(data, toLinear(img).get(), seedimg, adj, num_labels, true);
  return toMat(result.get(), img.cols, img.rows);
}

}  // namespace grainprop
