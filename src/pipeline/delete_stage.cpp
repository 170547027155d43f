/// The delete stage: lets the neighbours of a small region absorb it, if the image favours that.
#include "pipeline/grainprop.h"
#include "pipeline/progress.h"

namespace grainprop {
namespace {

constexpr int kMaxSmallRegion = 50;
constexpr int kDilation = 20;

}  // namespace

std::unique_ptr<int[]> deleteDataTerm(const cv::Mat& seedimg, const std::vector<int>& regions,
                                      int dilate_amount) {
  const int num_labels = static_cast<int>(regions.size()) + 1;
  const Dilation dilation(cv::MORPH_ELLIPSE, dilate_amount, seedimg.size());
  return windowDataTerm(seedimg, windowBoxes(seedimg, regions), num_labels, dilation).release();
}

cv::Mat deleteGraphCut(const cv::Mat& img, const cv::Mat& seedimgin,
                       const std::vector<int>& regions, int /*delreg*/) {
  const auto data = deleteDataTerm(seedimgin, regions, kDilation);
  return cutWindow(img, seedimgin, data.get(), static_cast<int>(regions.size()) + 1);
}

cv::Mat processDelete(const cv::Mat& img, const cv::Mat& seedimg) {
  Spinner spinner("@delete ");
  const int num_regions = mat_max(seedimg) + 1;
  const cv::Mat adj = regionsAdj(seedimg, num_regions);
  const std::vector<int> regsizes = regionSizes(seedimg);
  const std::vector<cv::Rect> boxes = regionBoxes(seedimg);

  cv::Mat seedout = seedimg.clone();
  for (int label = 0; label < num_regions; ++label) {
    spinner.advance();
    if (regsizes[label] == 0 || regsizes[label] > kMaxSmallRegion) continue;

    // The order of the list is the order of the swap moves, and so bears on the result.
    std::vector<int> regions = getAdj(adj, label);
    regions.push_back(label);
    const LocalWindow window(img, seedimg, boxes, regions);
    const cv::Mat cut = deleteGraphCut(window.grey, window.shifted, regions, label);
    window.writeBack(window.mapBack(cut), num_regions, seedout);
  }
  Spinner::finish("Done");
  return seedout;
}

}  // namespace grainprop
