#include "support/images.h"

#include <string_view>

namespace grainprop {
namespace {

constexpr std::string_view kSymbols = "*.0123456789";
constexpr int kFirstLabel = -2;

}  // namespace

cv::Mat labelsFrom(const Sketch& sketch) {
  cv::Mat1i labels;
  for (const std::string& row : sketch) {
    for (const char symbol : row) {
      labels.push_back(static_cast<int>(kSymbols.find(symbol)) + kFirstLabel);
    }
  }
  return labels.reshape(1, static_cast<int>(sketch.size()));
}

Sketch sketchOf(const cv::Mat& labels) {
  Sketch sketch(labels.rows);
  for (int y = 0; y < labels.rows; ++y) {
    for (int x = 0; x < labels.cols; ++x) {
      sketch[y] += kSymbols.at(labels.at<int>(y, x) - kFirstLabel);
    }
  }
  return sketch;
}

}  // namespace grainprop
