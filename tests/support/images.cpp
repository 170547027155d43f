/*
 * Converts between label images and text, and compares two segmentations without regard to their
 * numbering. Both conversions rest on one string of symbols, in which the position of a symbol
 * fixes its label.
 */
#include "support/images.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace grainprop {
namespace {

constexpr std::string_view kSymbols = "*.0123456789";
// The label of the first symbol: '0' is at position 2 and so means 0. Sketches can show labels
// from -2 to 9.
constexpr int kFirstLabel = -2;

int matchedPixels(const cv::Mat1i& from, const cv::Mat1i& to) {
  std::map<int, std::map<int, int>> overlaps;
  for (int y = 0; y < from.rows; ++y) {
    for (int x = 0; x < from.cols; ++x) ++overlaps[from(y, x)][to(y, x)];
  }
  int matched = 0;
  for (const auto& [label, counts] : overlaps) {
    int largest = 0;
    for (const auto& [other, count] : counts) largest = std::max(largest, count);
    matched += largest;
  }
  return matched;
}

}  // namespace

cv::Mat labelsFrom(const Sketch& sketch) {
  cv::Mat1i labels;
  for (const std::string& row : sketch) {
    for (const char symbol : row) {
      labels.push_back(static_cast<int>(kSymbols.find(symbol)) + kFirstLabel);
    }
  }
  // The pixels were collected in one long column, so all rows of the sketch must have the same
  // length.
  return labels.reshape(1, static_cast<int>(sketch.size()));
}

Sketch sketchOf(const cv::Mat& labels) {
  Sketch sketch(labels.rows);
  for (int y = 0; y < labels.rows; ++y) {
    for (int x = 0; x < labels.cols; ++x) {
      // at() throws for a label that has no symbol.
      sketch[y] += kSymbols.at(labels.at<int>(y, x) - kFirstLabel);
    }
  }
  return sketch;
}

double agreement(const cv::Mat& a, const cv::Mat& b) {
  // Both directions are needed: if `a` is one region and `b` splits it in halves, `b` matches `a`
  // fully, but `a` matches `b` only by half.
  return std::min(matchedPixels(a, b), matchedPixels(b, a)) / static_cast<double>(a.total());
}

}  // namespace grainprop
