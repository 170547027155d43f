#pragma once

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "matutil/matutil.h"
#include "stack_folder.h"
#include "support/process.h"
#include "synthetic_stack.h"

namespace grainprop {

/// A scratch folder in which the real programs are run.
struct Workspace {
  /// Lays out a run of slice 1 from `seedimg`.
  void prepare(const cv::Mat& slice, const cv::Mat& seedimg,
               const std::string& stage_list = "gdje") const {
    stack.writeImages(1, slice, slice);
    printedBy([&] { writeMat(stack.labels(0, stage_list), seedimg); });
  }

  /// Lays out a run that succeeds: two regions in 30 by 4 pixels, and a bright line.
  void prepareTiny(int right_label = 1) const {
    cv::Mat1b slice(4, 30, 30);
    slice.col(15) = 255;
    cv::Mat1i seedimg(4, 30, 0);
    seedimg.colRange(14, 30) = right_label;
    prepare(slice, seedimg);
  }

  Outcome run(std::vector<std::string> arguments, const std::string& program = "grainprop") const {
    arguments.insert(arguments.begin(), GRAINPROP_BIN_DIR "/" + program);
    return outcomeOf([&] {
      before_start();
      if (chdir(folder.path().c_str()) == 0) execute(arguments);
    });
  }

  ScratchFolder folder;
  StackFolder stack{folder.path()};
  std::function<void()> before_start = [] {};  ///< Runs in the program's process.
};

}  // namespace grainprop
