/// The junction stage: looks for a missing grain wherever three regions meet.
#include <algorithm>
#include <cmath>

#include "pipeline/grainprop.h"
#include "pipeline/progress.h"
#include "pipeline/seeding.h"

namespace grainprop {
namespace {

constexpr int kMinNewRegion = 25;
constexpr int kDilation = 20;
/// The side of the square around a junction that a new region stays in.
constexpr int kTerritorySide = 60;
constexpr int kSeedRadii[] = {4, 7};
constexpr int kSamplesPerCircle = 48;
constexpr float kSampleStep = 0.1308997f;  // A full turn, divided by the number of samples.

// Samples the circle in order of angle. The casts cut towards zero, so points are drawn towards
// the center, and on a small circle several samples fall on one pixel. These repeats stay in the
// list and count when the middle of a run is taken.
std::vector<SeedRecord> sampleCircle(const cv::Mat& seedimg, cv::Point center, float radius) {
  const cv::Rect frame({0, 0}, seedimg.size());
  std::vector<SeedRecord> samples;
  // The angle is a running sum in single precision; its rounding decides some of the pixels.
  float theta = 0;
  for (int i = 0; i < kSamplesPerCircle; ++i, theta += kSampleStep) {
    const cv::Point p = center + cv::Point(static_cast<int>(std::cos(theta) * radius),
                                           static_cast<int>(std::sin(theta) * radius));
    // A skipped sample leaves no gap in the list: the samples before and after it become
    // neighbours, and can form one run.
    if (frame.contains(p) && seedimg.at<int>(p) != kUnassigned) {
      samples.push_back({p.x, p.y, seedimg.at<int>(p)});
    }
  }
  return samples;
}

// Outside pixels of the shifted window are `kOutside`, not `kUnassigned`, so a stretch of outside
// on the circle is a run as well and yields a seed of its own.
std::vector<cv::Point> seedsAround(const LocalWindow& window, cv::Point center) {
  std::vector<cv::Point> seeds;
  for (const int radius : kSeedRadii) {
    for (const auto& [x, y, label] : selectSeedPoints(window.shifted, center, radius)) {
      seeds.emplace_back(x, y);
    }
  }
  return seeds;
}

}  // namespace

std::vector<JunctionRecord> junctionRegions(const cv::Mat& regions) {
  const cv::Mat1i labels = regions;
  std::vector<JunctionRecord> junctions;
  for (int y = 0; y + 1 < labels.rows; ++y) {
    for (int x = 0; x + 1 < labels.cols; ++x) {
      std::array block = {labels(y, x), labels(y, x + 1), labels(y + 1, x), labels(y + 1, x + 1)};
      // `std::unique` drops only equal neighbours, hence the sort. The block 7, 2, 2, 5 becomes 2,
      // 2, 5, 7 and then 2, 5, 7, already ascending as the record needs it.
      std::ranges::sort(block);
      if (std::unique(block.begin(), block.end()) - block.begin() == 3) {
        junctions.push_back({x, y, block[0], block[1], block[2]});
      }
    }
  }
  return junctions;
}

std::vector<SeedRecord> selectSeedPoints(const cv::Mat& seedimg, cv::Point center, int r) {
  const std::vector<SeedRecord> candidates = sampleCircle(seedimg, center, static_cast<float>(r));
  const std::size_t n = candidates.size();

  std::vector<std::size_t> changept;  // The last sample of each run, around the ring.
  for (std::size_t i = 0; i < n; ++i) {
    // The wrap from the last sample to the first makes a run that crosses angle 0 count once, not
    // as two.
    if (candidates[i].back() != candidates[(i + 1) % n].back()) changept.push_back(i);
  }

  std::vector<SeedRecord> seeds;
  for (std::size_t i = 0; i < changept.size(); ++i) {
    // The last run ends one turn later, at the first change plus n. With 48 samples and changes at
    // 10, 20 and 46, the seeds are the samples 15, 33 and (46 + 58) / 2 = 52, which wraps to 4.
    const std::size_t run_end = i + 1 < changept.size() ? changept[i + 1] : changept.front() + n;
    seeds.push_back(candidates[(changept[i] + run_end) / 2 % n]);
  }
  return seeds;
}

std::unique_ptr<int[]> junctionDataTerm(const cv::Mat& seedimg, cv::Point center,
                                        const std::vector<int>& regions, cv::Point seed,
                                        int dilate_amount) {
  const cv::Point half(kTerritorySide / 2, kTerritorySide / 2);
  // Clipped before the mask is made, so that both have one size. Around (10, 50) in a window of
  // 100 by 100, the square is cut to x from 0 to 39 and y from 20 to 79.
  const cv::Rect win = cv::Rect(center - half, center + half) & cv::Rect({0, 0}, seedimg.size());
  const Patch territory{win, cv::Mat1b(win.size(), 255)};
  const Dilation dilation(cv::MORPH_RECT, dilate_amount, seedimg.size());
  return seededDataTerm(seedimg, regions, {seed}, territory, dilation);
}

cv::Mat junctionGraphCut(const cv::Mat& img, const cv::Mat& seedimgin, cv::Point center,
                         const std::vector<int>& regions, cv::Point seed) {
  const int new_label = newRegionLabel(regions);
  // A copy of a `cv::Mat` shares its pixels, so without the clone the seed would stay in the
  // shifted window and spoil the cuts of the junction's other seeds.
  cv::Mat seedimg = seedimgin.clone();
  if (boundsCheck(seedimg, seed)) seedimg.at<int>(seed) = new_label;

  const auto data = junctionDataTerm(seedimg, center, regions, seed, kDilation);
  return cutWindow(img, seedimg, data.get(), new_label + 1);
}

cv::Mat processJunctions(const cv::Mat& img, const cv::Mat& seedimg) {
  Spinner spinner("@junctions ");
  const std::vector<cv::Rect> boxes = regionBoxes(seedimg);
  NewRegions found(seedimg, kMinNewRegion);
  for (const auto& [x, y, l1, l2, l3] : junctionRegions(seedimg)) {
    spinner.advance();
    const LocalWindow window(img, seedimg, boxes, {l1, l2, l3});
    // Junctions are found in image coordinates, but the cut works in those of the window: (130,
    // 75) in a window that starts at (100, 60) becomes (30, 15).
    const cv::Point center = cv::Point(x, y) - window.win.tl();
    for (const cv::Point seed : seedsAround(window, center)) {
      found.consider(window,
                     junctionGraphCut(window.grey, window.shifted, center, window.regions, seed));
    }
  }
  Spinner::finish(std::to_string(found.count()));
  return found.seedout();
}

}  // namespace grainprop
