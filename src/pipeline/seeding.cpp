#include "pipeline/seeding.h"

#include <algorithm>

#include "pipeline/graph_cut.h"
#include "pipeline/regions.h"

namespace grainprop {
namespace {

/// An old region must keep one in so many of its pixels.
constexpr int kMaxShrinkage = 3;
constexpr double kMinBrightBorder = 0.66;

}  // namespace

std::unique_ptr<int[]> seededDataTerm(const cv::Mat& seedimg, const std::vector<int>& regions,
                                      const std::vector<cv::Point>& seeds, const Patch& territory,
                                      const Dilation& dilation) {
  const int new_label = newRegionLabel(regions);
  const std::vector<cv::Rect> boxes = windowBoxes(seedimg, regions);
  DataTerm data = windowDataTerm(seedimg, boxes, new_label + 1, dilation);
  allowInside(data, new_label, territory, seedimg);

  const auto reserve = [&](cv::Point pixel, int owner) {
    for (int label = 1; label <= new_label; ++label) {
      if (label != owner) data.cost(pixel, label) = kForbiddenCost;
    }
  };
  for (int label = 1; label < new_label; ++label) {
    reserve(boxes[label].tl() + regionCentroid(seedimg(boxes[label]), label), label);
  }
  for (const cv::Point seed : seeds) {
    if (!seed.inside({{0, 0}, seedimg.size()})) continue;
    reserve(seed, new_label);
    data.cost(seed, new_label) = 0;
  }
  return data.release();
}

NewRegions::NewRegions(const cv::Mat& seedimg, int min_size)
    : m_sizes(regionSizes(seedimg)), m_min_size(min_size), m_seedout(seedimg.clone()) {}

void NewRegions::consider(const LocalWindow& window, const cv::Mat& cut) {
  // Most seeds do not grow at all, and are not worth mapping back.
  if (regionSize(cut, newRegionLabel(window.regions)) < m_min_size) return;
  const cv::Mat result = window.mapBack(cut);
  if (!admits(window, result)) return;
  const int new_label = static_cast<int>(m_sizes.size()) + m_count++;
  window.writeBack(result, new_label, m_seedout);
}

bool NewRegions::admits(const LocalWindow& window, const cv::Mat& result) const {
  if (regionSize(result, kNewRegion) < m_min_size) return false;
  return std::ranges::all_of(window.regions, [&](int old) {
    if (regionSize(result, old) < m_sizes[old] / kMaxShrinkage) return false;
    // Written as "not below" so that a NaN ratio, a region that is not touched, passes.
    return !(regionBorderCriteria(window.grey, result, kNewRegion, old) < kMinBrightBorder);
  });
}

}  // namespace grainprop
