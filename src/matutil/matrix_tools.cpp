/*
 * Converts between matrices and linear arrays, compares, blends and prints matrices, and does
 * small geometry on points. The functions share no state and can be called in any order. Those
 * that walk an existing matrix fetch a pointer for each row, because a view into a larger matrix
 * has gaps between its rows.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "matutil/fail.h"
#include "matutil/matutil.h"

namespace grainprop {

std::unique_ptr<int[]> toLinear(const cv::Mat& matrix) {
  auto linear = std::make_unique_for_overwrite<int[]>(matrix.total());
  for (int y = 0; y < matrix.rows; ++y) {
    int* const row = linear.get() + sub2ind(0, y, matrix.cols);
    if (matrix.type() == CV_8UC1) std::copy_n(matrix.ptr<uchar>(y), matrix.cols, row);
    if (matrix.type() == CV_32SC1) std::copy_n(matrix.ptr<int>(y), matrix.cols, row);
  }
  return linear;
}

cv::Mat toMat(const int* data, int width, int height) {
  cv::Mat output(height, width, CV_32SC1);
  // The new matrix is continuous, so one copy fills all rows. `data` must hold `width * height`
  // values.
  std::copy_n(data, output.total(), output.ptr<int>());
  return output;
}

int mat_max(const cv::Mat& matrix) {
  double largest = 0.0;
  // The result arrives as a `double`, which holds every 32-bit integer exactly, so labels survive
  // the detour.
  cv::minMaxLoc(matrix, nullptr, &largest);
  return static_cast<int>(largest);
}

int mat_min(const cv::Mat& matrix) {
  double smallest = 0.0;
  cv::minMaxLoc(matrix, &smallest);
  return static_cast<int>(smallest);
}

bool cmpMat(const cv::Mat& a, const cv::Mat& b) {
  if (a.size() != b.size()) {
    std::cout << "Comparing matrices of different sizes." << std::endl;
    return false;
  }
  // The rows are compared as bytes below, which is the same as comparing values for these integer
  // types, but would not be for floating point.
  if (a.type() != b.type() || (a.type() != CV_32SC1 && a.type() != CV_8UC1)) {
    std::cout << "Bad type" << std::endl;
    return false;
  }
  if (a.empty()) return true;
  for (int y = 0; y < a.rows; ++y) {
    // Only the pixels count, not the padding after a row: five labels make 20 bytes.
    if (std::memcmp(a.ptr(y), b.ptr(y), a.cols * a.elemSize()) != 0) return false;
  }
  return true;
}

cv::Mat combine(const cv::Mat& a, const cv::Mat& b, float blend) {
  const auto mix = [blend](float from_a, float from_b) {
    // With a blend of 0.5, 100 and 201 give 150.5, which is stored as 150. A blend from 0 to 1
    // keeps the result within a byte.
    return static_cast<uchar>(static_cast<int>(from_a * blend + from_b * (1 - blend)));
  };
  cv::Mat c(a.size(), CV_8UC1);
  for (int y = 0; y < a.rows; ++y) {
    std::transform(a.ptr(y), a.ptr(y) + a.cols, b.ptr(y), c.ptr(y), mix);
  }
  return c;
}

void printstats(const cv::Mat& img) {
  double smallest = -1.0;
  double largest = -1.0;
  cv::minMaxLoc(img, &smallest, &largest);
  // The type is OpenCV's number for it: 0 for a grey image, 4 for a label image.
  std::cout << "Min: " << smallest << "\nMax: " << largest << "\nType:" << img.type()
            << "\nChan:" << img.channels() << std::endl;
}

void printVector(const std::vector<int>& vec) {
  for (const int element : vec) std::cout << element << ' ';
  std::cout << std::endl;
}

float euclideanDist(cv::Point a, cv::Point b) {
  const cv::Point offset = a - b;
  // `ddot` multiplies in double precision, so the squares of large offsets cannot overflow an
  // `int`. An offset of (3, 4) gives 5.
  return std::sqrt(static_cast<float>(offset.ddot(offset)));
}

cv::Point pointDirection(cv::Point center, cv::Point direction, int r) {
  // Seed positions, and with them the label files, depend on where precision is lost here.
  const cv::Point2d bearing = direction - center;
  // For equal points `atan2(0, 0)` is 0, hence the step to the right. From (10, 10) towards (10,
  // 20) with `r` 5, the angle is a quarter turn and the result (10, 15).
  const auto theta = static_cast<float>(std::atan2(bearing.y, bearing.x));
  const auto radius = static_cast<float>(r);
  return {static_cast<int>(static_cast<float>(center.x) + radius * std::cos(theta)),
          static_cast<int>(static_cast<float>(center.y) + radius * std::sin(theta))};
}

bool boundsCheck(const cv::Mat& m, cv::Point pt) {
  if (pt.x < 0 || pt.y < 0 || pt.x >= m.cols || pt.y >= m.rows) {
    failOn(std::cout, "BOUNDS CHECK FAIL: ", pt.x, ",", pt.y, " -- ", m.cols, "x", m.rows);
  }
  return true;
}

}  // namespace grainprop
