/// What the data terms of all stages are made from.
#pragma once

#include <cstddef>
#include <memory>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace grainprop {

/// Some pixels of an image: the non-zero ones of an 8-bit `mask` that covers its part `box`.
struct Patch {
  cv::Rect box;
  cv::Mat mask;
};

/// A dilation within an image of a given size, by a kernel `amount` wide and high. An even kernel
/// reaches one pixel further right and down than left and up; an amount below 1 dilates nothing.
class Dilation {
 public:
  Dilation(cv::MorphShapes shape, int amount, cv::Size image_size);

  /// The part of the image that the dilation of anything within `box` stays in.
  cv::Rect reach(cv::Rect box) const;

  /// The dilation of the pixels that hold `label`, which all lie in `box`.
  Patch ofRegion(const cv::Mat& labels, int label, cv::Rect box) const;

  /// The dilation of an 8-bit mask of the whole image.
  Patch ofMask(const cv::Mat& mask) const;

 private:
  Patch dilate(cv::Rect box, const cv::Mat& mask) const;

  cv::Rect m_frame;
  cv::Mat m_kernel;
};

/// Where the cost of `label` at `pixel` stands in the data-cost array of an image `width` wide.
inline std::size_t costIndex(cv::Point pixel, int label, int width, int num_labels) {
  return (static_cast<std::size_t>(pixel.y) * width + pixel.x) * num_labels + label;
}

/// A data-cost array in the making. At first every label is forbidden everywhere.
class DataTerm {
 public:
  DataTerm(cv::Size size, int num_labels);

  int& cost(cv::Point pixel, int label) {
    return m_data[costIndex(pixel, label, m_width, m_num_labels)];
  }

  void allow(int label, const Patch& patch);

  std::unique_ptr<int[]> release() { return std::move(m_data); }

 private:
  int m_width;
  int m_num_labels;
  std::unique_ptr<int[]> m_data;
};

}  // namespace grainprop
