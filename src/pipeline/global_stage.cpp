/// The global stage: one cut over the whole slice, in which every boundary moves within a band.
#include <iostream>
#include <new>

#include "matutil/fail.h"
#include "pipeline/data_term.h"
#include "pipeline/grainprop.h"
#include "pipeline/progress.h"

namespace grainprop {
namespace {

/// This array is nearly all the memory of a run, so the user is told how much it takes.
DataTerm allocateDataTerm(cv::Size size, int num_labels) {
  try {
    return DataTerm(size, num_labels);
  } catch (const std::bad_alloc&) {
    // Rounded up to whole MiB: with 4-byte ints, 1000x1000 pixels and 500 labels make 500,000,000
    // entries at 262,144 per MiB, reported as 1908.
    constexpr std::size_t kEntriesPerMiB = (1 << 20) / sizeof(int);
    // Widened before the labels come in, because pixels times labels can outgrow an int: 5000x5000
    // with 200 labels is 5,000,000,000 entries.
    const std::size_t entries = static_cast<std::size_t>(size.area()) * num_labels;
    fail(":not enough memory: ", size.width, "x", size.height, " pixels with ", num_labels,
         " labels need ", (entries + kEntriesPerMiB - 1) / kEntriesPerMiB, " MiB");
  }
}

}  // namespace

std::unique_ptr<int[]> globalDataTerm(const cv::Mat& seedimg, int dilate_amount) {
  Spinner spinner("@data term");
  const std::vector<cv::Rect> boxes = regionBoxes(seedimg);
  const int num_labels = static_cast<int>(boxes.size());
  const Dilation dilation(cv::MORPH_ELLIPSE, dilate_amount, seedimg.size());

  DataTerm data = allocateDataTerm(seedimg.size(), num_labels);
  for (int label = 0; label < num_labels; ++label) {
    spinner.advance();
    data.allow(label, dilation.ofRegion(seedimg, label, boxes[label]));
  }
  Spinner::finish("Done");
  return data.release();
}

cv::Mat globalGraphCut(const cv::Mat& img, const cv::Mat& seedimg, int dilate_amount) {
  std::cout << "-image size: \t" << img.cols << "x" << img.rows << std::endl;
  // Labels start at 0 and gaps count too, so the labels 0, 2 and 5 give 6. The data term is laid
  // out by the number of region boxes, which has to be this same number, or the cut would read the
  // wrong entries.
  const int num_labels = mat_max(seedimg) + 1;
  if (num_labels < 2) failOn(std::cout, "Must have > 1 label");
  std::cout << "-labels: \t" << num_labels << "\npreprocessing" << std::endl;

  std::cout << "@adjacency" << std::endl;
  // Pairs that are 0 here cost `kForbiddenCost` side by side, which keeps the cut from bringing
  // them into contact. The windows of `cutWindow` have no such limit.
  const cv::Mat adj = regionsAdj(seedimg, num_labels);
  const auto data = globalDataTerm(seedimg, dilate_amount);

  std::cout << "@sites" << std::endl;
  const auto sites = toLinear(img);

  std::cout << "@graphcut" << std::endl;
  const auto result = graphCut(data.get(), sites.get(), seedimg, adj, num_labels, true);
  return toMat(result.get(), img.cols, img.rows);
}

}  // namespace grainprop
