/// Records the results of the pinned stacks anew. Makes the inputs of a stack that has no folder.
#include <filesystem>

#include <opencv2/imgcodecs.hpp>

#include "cli/pinned_stack.h"
#include "matutil/fail.h"
#include "pipeline/grainprop.h"

namespace grainprop {
namespace {

const cv::Size kSize(240, 180);

void writePicture(const std::string& filename, const cv::Mat& image) {
  CV_Assert(mat_max(image) <= 255);
  CV_Assert(cv::imwrite(filename, cv::Mat1b(image), {cv::IMWRITE_PNG_COMPRESSION, 9}));
}

/// Keeps one grey value in so many, because the noise is what makes the files large.
cv::Mat coarsened(const cv::Mat& image, int step) { return cv::Mat(image / step) * step; }

void makeInputs(const PinnedStack& stack) {
  writePicture(stack.picture("labels", 0), regionCompact(syntheticSection(kSize, 0).labels));
  for (int n = 1; n <= PinnedStack::kSlices; ++n) {
    const Section section = syntheticSection(kSize, n * stack.spacing);
    writePicture(stack.picture("slice", n), coarsened(section.slice, 9));
    writePicture(stack.picture("map", n), coarsened(section.map, 17));
  }
}

void record(const PinnedStack& stack) {
  const std::filesystem::path folder = std::filesystem::path(stack.output(1)).parent_path();
  if (std::filesystem::create_directories(folder)) makeInputs(stack);
  for (int n = 1; n <= PinnedStack::kSlices; ++n) {
    const auto [outcome, labels] = stack.run(n);
    if (outcome.status != 0) fail(":slice ", n, " of ", stack.name, " failed: ", outcome.err);
    writePicture(stack.picture("labels", n), labels);
    writeFile(stack.output(n), outcome.out);
  }
}

}  // namespace
}  // namespace grainprop

int main() {
  using namespace grainprop;
  try {
    for (const PinnedStack& stack : kPinnedStacks) record(stack);
  } catch (const std::exception& error) {
    fail(":can't record the results: ", error.what());
  }
  return 0;
}
