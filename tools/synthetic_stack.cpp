/*
 * Computes repeatable sections through an imaginary solid. Each pixel becomes a point in space, is
 * shifted by smooth waves and takes the label and grey of a nearby grain centre; boundaries, blur
 * and noise then make the micrograph. Grains are not stored but recomputed from their cubes, so
 * sections agree whatever the order of calls.
 */
#include "synthetic_stack.h"

#include <cmath>
#include <cstdint>

#include <opencv2/imgproc.hpp>

namespace grainprop {
namespace {

// Lengths are in pixels.
constexpr double kGrainSize = 42;
constexpr double kSectionSpacing = 1;
constexpr double kWarp = 4;
constexpr double kBlur = 0.7;

constexpr float kDarkestGrain = 12;
constexpr float kBrightestGrain = 36;
constexpr int kBoundaryGrey = 240;
constexpr double kNoise = 6;

struct Grain {
  int label;
  cv::Point3d centre;
  float grey;
};

/// Space is divided into cubes, and each holds the centre of one grain.
Grain grainOf(cv::Point3i cube) {
  // Labels are unique while each index stays within 0 to 999, and the largest, 999999999, fits an
  // int. Warping can move pixel 0 into cube -1, whose neighbours reach -2, hence the shift by 2.
  constexpr int kCubesPerSide = 1000;
  const cv::Point3i index = cube + cv::Point3i(2, 2, 2);  // Cubes just outside count too.
  const int label = (index.z * kCubesPerSide + index.y) * kCubesPerSide + index.x;

  // Neighbouring seeds give similar first draws unless they are spread out.
  cv::RNG rng(static_cast<std::uint64_t>(label) * label * 0x9E3779B97F4A7C15);
  const cv::Point3d offset{rng.uniform(0.0, 1.0), rng.uniform(0.0, 1.0), rng.uniform(0.0, 1.0)};
  return {label, (cv::Point3d(cube) + offset) * kGrainSize,
          rng.uniform(kDarkestGrain, kBrightestGrain)};
}

cv::Point3d warped(cv::Point3d p) {
  return p + kWarp * cv::Point3d(std::sin(p.y / 17 + p.z / 29), std::sin(p.x / 19 - p.z / 23),
                                 std::sin((p.x + p.y) / 31));
}

/// The grain whose centre is nearest to `p`.
Grain grainAt(cv::Point3d p) {
  const cv::Point3i cube(cvFloor(p.x / kGrainSize), cvFloor(p.y / kGrainSize),
                         cvFloor(p.z / kGrainSize));
  Grain nearest = grainOf(cube);
  for (int i = 0; i < 27; ++i) {
    // The base 3 digits of i give the steps: 5 gives (1, 0, -1), and 13 the cube itself.
    const Grain grain = grainOf(cube + cv::Point3i(i % 3 - 1, i / 3 % 3 - 1, i / 9 - 1));
    if (cv::norm(grain.centre - p) < cv::norm(nearest.centre - p)) nearest = grain;
  }
  return nearest;
}

}  // namespace

cv::Mat boundariesOf(const cv::Mat& labels) {
  cv::Mat values;
  labels.convertTo(values, CV_64F);  // Morphology takes no 32-bit integers.
  // This is the largest minus the smallest label among a pixel and its four side neighbours, so 5
  // 5 8 8 gives 0 3 3 0.
  cv::morphologyEx(values, values, cv::MORPH_GRADIENT,
                   cv::getStructuringElement(cv::MORPH_CROSS, {3, 3}));
  return values > 0;
}

Section syntheticSection(cv::Size size, int n) {
  cv::Mat1i labels(size);
  cv::Mat1f grey(size);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const Grain grain = grainAt(warped(cv::Point3d(x, y, n * kSectionSpacing)));
      labels(y, x) = grain.label;
      grey(y, x) = grain.grey;
    }
  }
  grey.setTo(kBoundaryGrey, boundariesOf(labels));
  cv::GaussianBlur(grey, grey, {0, 0}, kBlur);
  cv::Mat1f noise(size);
  cv::RNG(n + 1).fill(noise, cv::RNG::NORMAL, 0, kNoise);

  // The conversion rounds and clamps, so 258 becomes 255 and -6 becomes 0.
  Section section{labels, cv::Mat1b(grey + noise), {}};
  cv::GaussianBlur(section.slice, section.map, {0, 0}, kBlur);
  cv::normalize(section.map, section.map, 0, 255, cv::NORM_MINMAX);
  return section;
}

}  // namespace grainprop
