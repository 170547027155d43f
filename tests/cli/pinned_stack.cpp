/*
 * Runs a program on one slice of a pinned stack in a fresh Workspace and loads the labels that it
 * wrote. Each run starts from the pinned labels of the slice before, not from an earlier run's
 * result, so a difference in one slice does not spread to the next.
 */
#include "cli/pinned_stack.h"

#include <opencv2/imgcodecs.hpp>

namespace grainprop {

std::string PinnedStack::picture(const std::string& kind, int n) const {
  return cv::format(GRAINPROP_PINNED_DIR "/%s/%s%d.png", name, kind.c_str(), n);
}

std::string PinnedStack::output(int n) const {
  return cv::format(GRAINPROP_PINNED_DIR "/%s/output%d.txt", name, n);
}

cv::Mat PinnedStack::labels(int n) const {
  // Converts to int, the element type of label images.
  return cv::Mat1i(cv::imread(picture("labels", n), cv::IMREAD_UNCHANGED));
}

PinnedStack::Result PinnedStack::run(int n, const std::string& stage_list) const {
  const Workspace work;
  const cv::Mat slice = cv::imread(picture("slice", n), cv::IMREAD_UNCHANGED);
  work.stack.writeImages(n, slice, cv::imread(picture("map", n), cv::IMREAD_UNCHANGED));
  printedBy([&] { writeMat(work.stack.labels(n - 1, stage_list), labels(n - 1)); });

  Result result;
  result.outcome =
      work.run({"-d", std::to_string(dilate_amount), std::to_string(n)}, "grainprop-" + stage_list);
  if (result.outcome.status == 0) {
    const std::string file = work.stack.labels(n, stage_list);
    printedBy([&] { result.labels = loadMat(file, slice.cols, slice.rows); });
  }
  return result;
}

}  // namespace grainprop
