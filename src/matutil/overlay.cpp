#include <array>

#include "matutil/matutil.h"

namespace grainprop {
namespace {

using Colour = std::array<int, 3>;

constexpr int kNumColours = 64;

/// The row of `colormap` for each label, shuffled so that close numbers get distant colours.
constexpr std::array<int, kNumColours> randmap = {
    54, 6,  46, 17, 35, 63, 1,  23, 28, 27, 49, 2,  13, 21, 14, 39, 30, 47, 45, 4,  26, 5,
    57, 61, 55, 52, 32, 34, 41, 18, 12, 25, 53, 56, 22, 19, 48, 9,  37, 8,  60, 36, 64, 16,
    3,  58, 44, 15, 7,  10, 20, 24, 40, 11, 43, 50, 38, 51, 59, 29, 62, 31, 33, 42};

/// `step` sixteenths of full intensity, rounded.
constexpr int ramp(int step) { return (255 * step + 8) / 16; }

/// A rainbow over the rows 0 to 63; row 64 starts it again at row 1.
constexpr Colour colormap(int row) {
  if (row >= kNumColours) row -= kNumColours - 1;
  if (row < 8) return {0, 0, ramp(row + 9)};
  if (row < 24) return {0, ramp(row - 7), 255};
  if (row < 40) return {ramp(row - 23), 255, ramp(39 - row)};
  if (row < 56) return {255, ramp(55 - row), 0};
  return {ramp(71 - row), 0, 0};
}

cv::Vec3b tint(int label, int grey, float alpha) {
  const auto share = [](int value, float weight) {
    return static_cast<int>(static_cast<float>(value) * weight);
  };
  const Colour colour = colormap(randmap[(label % kNumColours + kNumColours) % kNumColours]);
  cv::Vec3b pixel;
  for (int channel = 0; channel < 3; ++channel) {
    pixel[channel] = static_cast<uchar>(share(colour[channel], alpha) + share(grey, 1 - alpha));
  }
  return pixel;
}

}  // namespace

cv::Mat overlay(const cv::Mat& img1, const cv::Mat& img2, float alpha, int hilight) {
  cv::Mat composite = cv::Mat::zeros(img2.size(), CV_8UC3);
  for (int y = 0; y < img1.rows; ++y) {
    for (int x = 0; x < img1.cols; ++x) {
      const int label = img1.at<int>(y, x);
      composite.at<cv::Vec3b>(y, x) =
          label == hilight ? cv::Vec3b::all(255) : tint(label, img2.at<uchar>(y, x), alpha);
    }
  }
  return composite;
}

}  // namespace grainprop
