/// Two small stacks in `tests/cli/pinned`, with all that `grainprop-gdje` makes of them.
#pragma once

#include <string>

#include <opencv2/core.hpp>

#include "cli/workspace.h"

namespace grainprop {

struct PinnedStack {
  static constexpr int kSlices = 3;

  /// Slice `n`'s "slice" and "map", and the "labels" that it must get. Those of 0 are the start.
  std::string picture(const std::string& kind, int n) const;
  /// What the run of slice `n` must print.
  std::string output(int n) const;
  cv::Mat labels(int n) const;

  struct Result {
    Outcome outcome;
    cv::Mat labels;  ///< Empty if the run failed.
  };

  /// Runs a program on slice `n`, from the pinned labels of the slice before.
  Result run(int n, const std::string& stage_list = "gdje") const;

  const char* name;
  int spacing;  ///< Of the synthetic sections. Far apart, grains appear and vanish between them.
  int dilate_amount;
};

inline constexpr PinnedStack kPinnedStacks[] = {{"wide-band", 14, 20}, {"narrow-band", 15, 3}};

}  // namespace grainprop
