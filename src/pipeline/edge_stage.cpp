/// The edge stage: looks for a missing grain along the boundaries of large regions.
#include <iostream>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "pipeline/grainprop.h"
#include "pipeline/progress.h"
#include "pipeline/seeding.h"

namespace grainprop {
namespace {

constexpr int kMinNewRegion = 20;
constexpr int kDilation = 40;
/// The size from which a region is large.
constexpr int sizethresh = 300;
/// Two regions need this many boundary points, and a region along a side more.
constexpr int lengththresh = 4;
/// Seeds lie this far apart, on the first third of the way from a boundary to a region's centroid.
constexpr int kSeedSpacing = 2;
constexpr float kSeedWayDivisor = 3;

/// A large region, and another one or an `ImageSide`.
using Candidate = std::pair<int, int>;

/// The row or column that `side` names; empty if it names none.
cv::Rect sideOf(const cv::Mat& image, int side) {
  switch (side) {
    case kTopSide:
      return {0, 0, image.cols, 1};
    case kBottomSide:
      return {0, image.rows - 1, image.cols, 1};
    case kLeftSide:
      return {0, 0, 1, image.rows};
    case kRightSide:
      return {image.cols - 1, 0, 1, image.rows};
    default:
      return {};
  }
}

/// Appends the points of `area` for which `wanted` holds, column by column.
template <typename Predicate>
void collectPoints(cv::Rect area, std::vector<cv::Point>& points, Predicate wanted) {
  for (int x = area.x; x < area.x + area.width; ++x) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      if (wanted(cv::Point(x, y))) points.emplace_back(x, y);
    }
  }
}

/// Every pair of regions in both orders, then the regions along each side.
std::vector<Candidate> findCandidates(const cv::Mat& seedimg, const std::vector<cv::Rect>& boxes) {
  const int num_labels = static_cast<int>(boxes.size());
  const cv::Mat adj = regionsAdj(seedimg, num_labels);
  const std::vector<int> sizes = regionSizes(seedimg);

  std::vector<Candidate> regionpair;
  for (int l1 = 0; l1 < num_labels; ++l1) {
    for (const int l2 : getAdj(adj, l1)) {
      if (sizes[l1] < sizethresh || sizes[l2] < sizethresh) continue;
      const cv::Mat around_both = seedimg(getWindow({l1, l2}, boxes));
      if (regionEdge(around_both, l1, l2).size() >= lengththresh) regionpair.emplace_back(l1, l2);
    }
  }
  for (const int side : {kTopSide, kBottomSide, kLeftSide, kRightSide}) {
    const std::vector<int> lengths = regionSizes(seedimg(sideOf(seedimg, side)));
    for (int label = 0; label < std::ssize(lengths); ++label) {
      if (sizes[label] >= sizethresh && lengths[label] > lengththresh) {
        regionpair.emplace_back(label, side);
      }
    }
  }
  return regionpair;
}

std::vector<int> labelsOf(Candidate candidate) {
  if (candidate.second < 0) return {candidate.first};
  return {candidate.first, candidate.second};
}

/// Seeds on the way to `reg_centroid`: from the middle of `edge`, and along a side from its ends
/// too. Those from the ends can overshoot, and even leave the window.
std::vector<cv::Point> seedsTowards(cv::Point reg_centroid, const std::vector<cv::Point>& edge,
                                    bool along_side) {
  const cv::Point edg_centroid = vectorCentroid(edge);
  const float limit = euclideanDist(edg_centroid, reg_centroid) / kSeedWayDivisor;

  std::vector<cv::Point> seeds;
  const auto sowFrom = [&](std::initializer_list<cv::Point> origins) {
    for (int r = along_side ? 1 : 2; static_cast<float>(r) < limit; r += kSeedSpacing) {
      for (const cv::Point origin : origins)
        seeds.push_back(pointDirection(origin, reg_centroid, r));
    }
  };
  sowFrom({edg_centroid});
  if (along_side) sowFrom({edge.back(), edge.front()});
  return seeds;
}

cv::Mat maskOf(const std::vector<cv::Point>& points, cv::Size size) {
  cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
  for (const cv::Point point : points) {
    if (boundsCheck(mask, point)) mask.at<uchar>(point) = 255;
  }
  return mask;
}

/// The pixels of the block of 2 by 2 at `seed` that lie in the window.
std::vector<cv::Point> seedBlock(cv::Point seed, cv::Size window_size) {
  std::vector<cv::Point> seeds;
  for (const cv::Point offset : {cv::Point(0, 0), {1, 0}, {0, 1}, {1, 1}}) {
    if (cv::Rect({0, 0}, window_size).contains(seed + offset)) seeds.push_back(seed + offset);
  }
  return seeds;
}

/// Prints the pixels that the cut `new_seed` left on a forbidden label, and shows them ringed.
void reportOffenders(const cv::Mat& new_seed, const cv::Mat& img, const int* data, int num_labels,
                     cv::Point seed) {
  cv::Mat composite;  // Made for the first offender; most cuts have none.
  for (int y = 0; y < new_seed.rows; ++y) {
    for (int x = 0; x < new_seed.cols; ++x) {
      const int label = new_seed.at<int>(y, x);
      const int cost = data[costIndex({x, y}, label, new_seed.cols, num_labels)];
      if (cost <= 0) continue;

      std::cout << "Offender:" << x << "," << y << "," << label << ":" << cost << "\n"
                << "Seed    :" << seed.x << "," << seed.y << std::endl;
      if (composite.empty()) composite = labelPicture(new_seed, img);
      cv::circle(composite, {x, y}, /*radius=*/3, cv::Scalar(0, 255, 0, 255));
    }
  }
  if (!composite.empty()) display("tmp", composite);
}

}  // namespace

std::vector<cv::Point> regionEdge(const cv::Mat& regions, int l1, int l2) {
  std::vector<cv::Point> points;
  if (l2 < 0) {
    collectPoints(sideOf(regions, l2), points,
                  [&](cv::Point p) { return regions.at<int>(p) == l1; });
    return points;
  }
  for (const cv::Point step : {cv::Point(1, 0), {0, 1}}) {
    collectPoints({0, 0, regions.cols - step.x, regions.rows - step.y}, points, [&](cv::Point p) {
      const int r1 = regions.at<int>(p);
      const int r2 = regions.at<int>(p + step);
      return (r1 == l1 && r2 == l2) || (r1 == l2 && r2 == l1);
    });
  }
  return points;
}

std::unique_ptr<int[]> edgeDataTerm(const cv::Mat& seedimg, const cv::Mat& edge,
                                    const std::vector<int>& regions, cv::Point seed,
                                    int dilate_amount) {
  const Dilation dilation(cv::MORPH_RECT, dilate_amount, seedimg.size());
  return seededDataTerm(seedimg, regions, seedBlock(seed, seedimg.size()), dilation.ofMask(edge),
                        dilation);
}

cv::Mat edgeGraphCut(const cv::Mat& img, const cv::Mat& seedimgin, const cv::Mat& edge,
                     const std::vector<int>& regions, cv::Point seed) {
  const int new_label = newRegionLabel(regions);
  cv::Mat seedimg = seedimgin.clone();
  for (const cv::Point pixel : seedBlock(seed, seedimg.size())) seedimg.at<int>(pixel) = new_label;

  const auto data = edgeDataTerm(seedimg, edge, regions, seed, kDilation);
  cv::Mat new_seed = cutWindow(img, seedimg, data.get(), new_label + 1);
  reportOffenders(new_seed, img, data.get(), new_label + 1, seed);
  return new_seed;
}

cv::Mat processEdges(const cv::Mat& img, const cv::Mat& seedimg) {
  const std::vector<cv::Rect> boxes = regionBoxes(seedimg);
  const std::vector<Candidate> regionpair = findCandidates(seedimg, boxes);

  Spinner spinner("@edges ");
  NewRegions found(seedimg, kMinNewRegion);
  for (const auto& [first, second] : regionpair) {
    spinner.advance();
    const LocalWindow window(img, seedimg, boxes, labelsOf({first, second}));
    if (window.win.width < 2 || window.win.height < 2) continue;  // Too thin for a grid.

    // The window holds the whole boundary, and reaches every side that its region does.
    const std::vector<cv::Point> edge = regionEdge(window.cleared, first, second);
    const cv::Mat edgeimg = maskOf(edge, window.win.size());
    const cv::Point reg_centroid = regionCentroid(window.cleared, first);
    for (const cv::Point seed : seedsTowards(reg_centroid, edge, second < 0)) {
      found.consider(window,
                     edgeGraphCut(window.grey, window.shifted, edgeimg, window.regions, seed));
    }
  }
  Spinner::finish(std::to_string(found.count()));
  return found.seedout();
}

}  // namespace grainprop
