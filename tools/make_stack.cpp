/// Writes a synthetic stack: its slices, their maps, and the true labels of slice 0.
#include <span>
#include <string>

#include "matutil/fail.h"
#include "matutil/matutil.h"
#include "stack_folder.h"
#include "synthetic_stack.h"

int main(int argc, char* argv[]) {
  using namespace grainprop;
  // The program's name, four fixed arguments and at least one stage list make six.
  if (argc < 6) fail("Usage: make-stack FOLDER WIDTH HEIGHT SLICES STAGE_LIST...");
  try {
    const StackFolder folder(argv[1]);
    // stoi throws if the text does not start with a number, which ends in the handler below.
    const cv::Size size(std::stoi(argv[2]), std::stoi(argv[3]));
    const int num_slices = std::stoi(argv[4]);

    const cv::Mat first_labels = syntheticSection(size, 0).labels;
    // Every stage list gets the same true labels as its starting point.
    for (const char* stage_list : std::span(argv + 5, argv + argc)) {
      writeMat(folder.labels(0, stage_list), first_labels);
    }
    // Images start at slice 1, as slice 0 only supplies labels.
    for (int n = 1; n <= num_slices; ++n) {
      const Section section = syntheticSection(size, n);
      folder.writeImages(n, section.slice, section.map);
    }
  } catch (const std::exception& error) {
    fail(":can't make the stack: ", error.what());
  }
  return 0;
}
