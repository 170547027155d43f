/// Label files, and small tools on matrices and points.
///
/// A label image is a `CV_32SC1` matrix and a grey image a `CV_8UC1` one. A point is (x = column,
/// y = row). A site is the row-major number of a pixel, and a linear array has one `int` per site.
///
/// A function that cannot go on prints why and ends the process with status 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace grainprop {

// Label files and raw files ---------------------------------------------------------------------
//
// Both hold decimal integers and no header. The readers accept any whitespace and ignore what
// follows the last value asked for; a short or malformed file ends the process. The writers
// replace a file completely or not at all. All four announce the file on standard output.

/// Reads a label image of the given size, row by row.
cv::Mat loadMat(const std::string& filename, int width, int height);

/// Writes a label image with a blank between values and a newline between rows.
void writeMat(const std::string& filename, const cv::Mat& data);

/// Reads `size` values.
std::unique_ptr<int[]> loadRaw(const std::string& filename, int size);

/// Writes `size` values, each followed by a blank.
void writeRaw(const std::string& filename, const int* data, int size);

/// `num` in decimal, filled on the left with zeros to at least `pad` characters.
std::string zpnum(int num, int pad);

// Sites and linear arrays -----------------------------------------------------------------------

/// The site of column `x` and row `y` in a grid `w` wide.
constexpr int sub2ind(int x, int y, int w) { return y * w + x; }

/// The column of site `ind`.
constexpr int ind2subx(int ind, int w) { return ind % w; }

/// The row of site `ind`, given its column `x`.
constexpr int ind2suby(int ind, int x, int w) { return (ind - x) / w; }

/// The linear array of a grey image or label image.
std::unique_ptr<int[]> toLinear(const cv::Mat& matrix);

/// A label image with a copy of the linear array `data`.
cv::Mat toMat(const int* data, int width, int height);

// Matrices --------------------------------------------------------------------------------------

/// The largest element of a one-channel matrix, truncated toward zero.
int mat_max(const cv::Mat& matrix);

/// The smallest element of a one-channel matrix, truncated toward zero.
int mat_min(const cv::Mat& matrix);

/// Whether two grey images, or two label images, are equal. Prints why when they cannot be
/// compared, and gives false.
bool cmpMat(const cv::Mat& a, const cv::Mat& b);

/// The grey image `a * blend + b * (1 - blend)`, truncated. `b` must be at least as large as `a`.
cv::Mat combine(const cv::Mat& a, const cv::Mat& b, float blend);

/// Prints the extremes, the type and the number of channels of `img`.
void printstats(const cv::Mat& img);

/// Prints the elements on one line.
void printVector(const std::vector<int>& vec);

// Points ----------------------------------------------------------------------------------------

float euclideanDist(cv::Point a, cv::Point b);

/// The point `r` away from `center` towards `direction`, its coordinates truncated. To the right
/// of `center` when the two are the same.
cv::Point pointDirection(cv::Point center, cv::Point direction, int r);

/// True if `pt` lies in `m`; otherwise ends the process.
bool boundsCheck(const cv::Mat& m, cv::Point pt);

// Pictures --------------------------------------------------------------------------------------

/// A `CV_8UC3` picture of the label image `img1` over the grey image `img2` of the same size.
/// `alpha`, from 0 to 1, is the weight of the labels' colours. The label `hilight` is drawn white.
cv::Mat overlay(const cv::Mat& img1, const cv::Mat& img2, float alpha, int hilight);

/// Shows `img` in the window named `handle` and waits for a key. Where no display can be opened it
/// returns at once, and says so the first time.
void display(const std::string& handle, const cv::Mat& img);

}  // namespace grainprop
