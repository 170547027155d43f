#include "pipeline/data_term.h"

#include <sys/mman.h>

#include <algorithm>

#include "pipeline/graph_cut.h"
#include "pipeline/regions.h"

namespace grainprop {
namespace {

/// Filling gigabytes through small pages would spend most of its time on page faults.
void preferHugePages(void* memory, std::size_t bytes) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (std::align(kHugePage, kHugePage, memory, bytes)) {
    madvise(memory, bytes - bytes % kHugePage, MADV_HUGEPAGE);
  }
}

}  // namespace

Dilation::Dilation(cv::MorphShapes shape, int amount, cv::Size image_size)
    : m_frame({0, 0}, image_size) {
  // A kernel of this width reaches the whole image from any pixel, so a wider one adds nothing.
  const int width = std::clamp(amount, 1, 2 * (image_size.width + image_size.height));
  m_kernel = cv::getStructuringElement(shape, {width, width});
}

cv::Rect Dilation::reach(cv::Rect box) const {
  if (box.empty()) return {};
  const cv::Point margin(m_kernel.cols / 2, m_kernel.rows / 2);
  return cv::Rect(box.tl() - margin, box.br() + margin) & m_frame;
}

Patch Dilation::ofRegion(const cv::Mat& labels, int label, cv::Rect box) const {
  box = reach(box);
  return dilate(box, selectRegion(labels(box), label));
}

Patch Dilation::ofMask(const cv::Mat& mask) const {
  // Given the mask itself, `cv::boundingRect` can miss pixels near the left side.
  std::vector<cv::Point> points;
  cv::findNonZero(mask, points);
  const cv::Rect box = reach(cv::boundingRect(points));
  return dilate(box, mask(box));
}

Patch Dilation::dilate(cv::Rect box, const cv::Mat& mask) const {
  if (box.empty()) return {};
  // OpenCV is many times slower on the end of a row that does not fill a vector register.
  constexpr int kVectorWidth = 32;
  cv::Mat padded =
      cv::Mat::zeros(box.height, static_cast<int>(cv::alignSize(box.width, kVectorWidth)), CV_8UC1);
  mask.copyTo(padded.colRange(0, box.width));
  cv::Mat dilation;
  cv::dilate(padded, dilation, m_kernel);
  return {box, dilation.colRange(0, box.width)};
}

DataTerm::DataTerm(cv::Size size, int num_labels) : m_width(size.width), m_num_labels(num_labels) {
  const std::size_t entries = costIndex({0, size.height}, 0, m_width, m_num_labels);
  m_data = std::make_unique_for_overwrite<int[]>(entries);
  preferHugePages(m_data.get(), entries * sizeof(int));
  std::fill_n(m_data.get(), entries, kForbiddenCost);
}

void DataTerm::allow(int label, const Patch& patch) {
  const std::size_t stride = m_num_labels;
  for (int y = 0; y < patch.box.height; ++y) {
    const auto* const mask = patch.mask.ptr<uchar>(y);
    int* const costs = &cost({patch.box.x, patch.box.y + y}, label);
    for (int x = 0, width = patch.box.width; x < width; ++x) {
      if (mask[x] != 0) costs[x * stride] = 0;
    }
  }
}

}  // namespace grainprop
