/// Measures of a label image.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace grainprop {

/// Twice the slice's mean grey value, by which `regionBorderCriteria` tells what is bright.
inline int meanthresh = 0;

/// The `num_regions` by `num_regions` matrix with 1 for two different labels that come within two
/// pixels of each other in a row or column, and 0 elsewhere. A label out of range ends the process.
cv::Mat regionsAdj(const cv::Mat& regions, int num_regions);

/// The other labels that `adj` makes adjacent to `region`, ascending.
std::vector<int> getAdj(const cv::Mat& adj, int region);

/// The number of pixels of each label from 0 to the largest. Negative values are not counted.
std::vector<int> regionSizes(const cv::Mat& regions);

/// The bounding box of each label from 0 to the largest; empty for a label without pixels. Work on
/// one label needs only its box, which keeps a pass over all labels linear in the pixels.
std::vector<cv::Rect> regionBoxes(const cv::Mat& regions);

/// The number of pixels that hold `region`, which may be negative.
int regionSize(const cv::Mat& regions, int region);

/// The number of distinct values.
int regionNum(const cv::Mat& regions);

/// The mask that is 255 on the pixels of `region` and 0 elsewhere.
cv::Mat selectRegion(const cv::Mat& seedimg, int region);

/// The truncated mean of the pixels of `region`; (0, 0) if it has none.
cv::Point regionCentroid(const cv::Mat& seedimg, int region);

/// The truncated mean of the points; (0, 0) if there are none.
cv::Point vectorCentroid(const std::vector<cv::Point>& edge);

/// The share of the border between `region` and `compregion` that is bright on `region`'s side.
/// NaN when the two do not touch.
float regionBorderCriteria(const cv::Mat& img, const cv::Mat& regions, int region, int compregion);

/// The labels in half-transparent colours over the grey image.
cv::Mat labelPicture(const cv::Mat& regions, const cv::Mat& img);

}  // namespace grainprop
