/*
 * Measures a label image, a matrix that holds one int label per pixel. Several measures go through
 * forEachRun, which cuts each row into runs of equal labels, so that they add up whole runs
 * instead of pixels. regionsAdj builds the matrix that getAdj reads, and regionBorderCriteria
 * depends on the shared meanthresh, which must be set before the call.
 */
#include "pipeline/regions.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "matutil/matutil.h"

namespace grainprop {
namespace {

/// A pixel is bright above this share of `meanthresh`.
constexpr double kBrightShare = 0.75;

/// Calls `visit(label, run)` for every longest run of one label in a row, a rectangle 1 high.
template <typename Visit>
void forEachRun(const cv::Mat& regions, Visit visit) {
  for (int y = 0; y < regions.rows; ++y) {
    const int* const row = regions.ptr<int>(y);
    for (int x = 0; x < regions.cols;) {
      // The loop below passes at least this pixel, so a run is 1 or more wide and the outer loop
      // ends.
      const int begin = x;
      while (x < regions.cols && row[x] == row[begin]) ++x;
      visit(row[begin], cv::Rect(begin, y, x - begin, 1));
    }
  }
}

/// The entry of `label` in a list that grows to hold it.
template <typename T>
T& entryOf(std::vector<T>& list, std::size_t label) {
  // New entries are value-initialized: counts start at 0 and boxes empty. Growing can move the
  // list, so the returned reference must be used before the next call.
  if (label >= list.size()) list.resize(label + 1);
  return list[label];
}

cv::Point truncatedMean(cv::Point2l sum, std::int64_t count) {
  if (count == 0) return {0, 0};
  return {static_cast<int>(sum.x / count), static_cast<int>(sum.y / count)};
}

}  // namespace

cv::Mat regionsAdj(const cv::Mat& regions, int num_regions) {
  cv::Mat adj = cv::Mat::zeros(num_regions, num_regions, CV_32SC1);
  // Row x of the transpose is column x of the picture, hence the index order (x, y) below.
  const cv::Mat1i columns = regions.t();  // The scans go column by column.
  // Forward steps are enough because both entries of a pair are set. The steps of 2 reach across a
  // line one pixel wide: in a row 0 1 2, labels 0 and 2 are adjacent too.
  for (const cv::Point step : {cv::Point(1, 0), {2, 0}, {0, 1}, {0, 2}}) {
    for (int x = 0; x + step.x < regions.cols; ++x) {
      for (int y = 0; y + step.y < regions.rows; ++y) {
        const int r1 = columns(x, y);
        const int r2 = columns(x + step.x, y + step.y);
        if (r1 != r2 && boundsCheck(adj, {r2, r1})) adj.at<int>(r1, r2) = adj.at<int>(r2, r1) = 1;
      }
    }
  }
  return adj;
}

std::vector<int> getAdj(const cv::Mat& adj, int region) {
  std::vector<int> adjacent;
  for (int other = 0; other < adj.cols; ++other) {
    if (other != region && adj.at<int>(region, other) == 1) adjacent.push_back(other);
  }
  return adjacent;
}

std::vector<int> regionSizes(const cv::Mat& regions) {
  std::vector<int> sizes;
  forEachRun(regions, [&](int label, cv::Rect run) {
    // The sign is tested first because a negative label would turn into a huge index.
    if (label >= 0) entryOf(sizes, label) += run.width;
  });
  return sizes;
}

std::vector<cv::Rect> regionBoxes(const cv::Mat& regions) {
  std::vector<cv::Rect> boxes;
  forEachRun(regions, [&](int label, cv::Rect run) {
    if (label >= 0) entryOf(boxes, label) |= run;
  });
  return boxes;
}

int regionSize(const cv::Mat& regions, int region) {
  int size = 0;
  for (int y = 0; y < regions.rows; ++y) {
    const int* const row = regions.ptr<int>(y);
    size += static_cast<int>(std::count(row, row + regions.cols, region));
  }
  return size;
}

int regionNum(const cv::Mat& regions) {
  std::set<int> values;
  forEachRun(regions, [&](int label, cv::Rect /*run*/) { values.insert(label); });
  return static_cast<int>(values.size());
}

cv::Mat selectRegion(const cv::Mat& seedimg, int region) {
  cv::Mat mask(seedimg.size(), CV_8UC1);
  for (int y = 0; y < seedimg.rows; ++y) {
    const int* const row = seedimg.ptr<int>(y);
    std::transform(row, row + seedimg.cols, mask.ptr<uchar>(y),
                   [region](int label) { return label == region ? 255 : 0; });
  }
  return mask;
}

cv::Point regionCentroid(const cv::Mat& seedimg, int region) {
  cv::Point2l sum;
  std::int64_t count = 0;
  forEachRun(seedimg, [&](int label, cv::Rect run) {
    if (label != region) return;
    const std::int64_t length = run.width;
    // The x coordinates of a run are summed in closed form: a run of 3 from x = 4 gives 3 * 4 + 3
    // * 2 / 2 = 15, which is 4 + 5 + 6.
    sum += cv::Point2l(length * run.x + length * (length - 1) / 2, length * run.y);
    count += length;
  });
  return truncatedMean(sum, count);
}

cv::Point vectorCentroid(const std::vector<cv::Point>& edge) {
  cv::Point2l sum;
  for (const cv::Point& point : edge) sum += cv::Point2l(point.x, point.y);
  return truncatedMean(sum, std::ssize(edge));
}

float regionBorderCriteria(const cv::Mat& img, const cv::Mat& regions, int region, int compregion) {
  // The cast cuts the fraction off: a meanthresh of 42 gives 31.5 and so 31, which makes grey 31
  // dark and 32 bright.
  const int thresh = static_cast<int>(meanthresh * kBrightShare);
  const cv::Rect frame({0, 0}, regions.size());
  int total_border = 0;
  int total_thresh = 0;
  forEachRun(regions, [&](int label, cv::Rect run) {
    if (label != region) return;
    for (cv::Point p = run.tl(); run.contains(p); ++p.x) {
      for (const cv::Point step : {cv::Point(1, 0), {0, 1}, {-1, 0}, {0, -1}}) {
        // Sides are counted, not pixels, so a corner pixel with `compregion` on two sides adds 2.
        // The frame test must come first, as the neighbour may lie outside the image.
        if (!frame.contains(p + step) || regions.at<int>(p + step) != compregion) continue;
        ++total_border;
        if (img.at<uchar>(p) > thresh) ++total_thresh;
      }
    }
  });
  // NaN makes every ordered comparison false, so the way a caller words its test decides what
  // happens to regions that do not touch.
  if (total_border == 0) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(total_thresh) / static_cast<float>(total_border);
}

cv::Mat labelPicture(const cv::Mat& regions, const cv::Mat& img) {
  return overlay(regions, img, /*alpha=*/0.5f, /*hilight=*/-1);
}

}  // namespace grainprop
