/// The stages that carry the labels of one slice over to the next.
///
///     seedimg = regionClean(loadMat(previous_labels, img.cols, img.rows));
///     seedimg = regionClean(globalGraphCut(imgblend, seedimg, 20));
///     seedimg = regionClean(processDelete(img, seedimg));
///
/// A stage takes a grey image, in which boundaries are bright, and a label image `seedimg` of the
/// same size without negative labels. It changes neither, prints its progress on standard output
/// and returns a new label image.
///
/// The three correction stages work through candidates, each in a `LocalWindow` of their input.
/// The cut of such a window takes the grey window, the shifted window and the list of its n
/// `regions`, of which only the length matters; in its result, label n + 1 is a new region. A data
/// term is an array with the entry `[site * num_labels + label]`, either 0 or `kForbiddenCost`.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "matutil/matutil.h"
#include "pipeline/graph_cut.h"
#include "pipeline/local_window.h"
#include "pipeline/regions.h"

namespace grainprop {

// Configuration ---------------------------------------------------------------------------------

/// Where the slice images are.
inline const std::string datapath = "data/old/scaled/";

/// Where the maps, the label files and the overlay pictures are.
inline const std::string outputpath = "output2/";

/// The letters of this program's stages, such as "gdje". Also ends the names of its label files.
extern const std::string postfix;

// Clean-up --------------------------------------------------------------------------------------

/// Renumbers the labels of 0 and above by their rank. Negative values stay.
cv::Mat regionCompact(const cv::Mat& regionsin);

/// Removes lines one pixel thick, compacts the labels, keeps the largest piece of each with its
/// holes filled, and gives the pixels left over to their neighbours. A label survives inside
/// another only if it is the higher one, so the result can have gaps in its numbering. It is all 0
/// if no piece has more than one pixel.
cv::Mat regionClean(const cv::Mat& regionsin);

// g: the global stage ---------------------------------------------------------------------------

/// Moves all boundaries at once, each region within its dilation by `dilate_amount`. Ends the
/// process if there are fewer than two labels.
cv::Mat globalGraphCut(const cv::Mat& img, const cv::Mat& seedimg, int dilate_amount);

/// Allows each label within the dilation of its region by a disc `dilate_amount` wide.
std::unique_ptr<int[]> globalDataTerm(const cv::Mat& seedimg, int dilate_amount);

// d: the delete stage ---------------------------------------------------------------------------

/// Cuts every small region anew together with its neighbours, which may absorb it.
cv::Mat processDelete(const cv::Mat& img, const cv::Mat& seedimg);

/// `delreg`, the small region, competes like any other.
cv::Mat deleteGraphCut(const cv::Mat& img, const cv::Mat& seedimgin,
                       const std::vector<int>& regions, int delreg);

/// Allows each region within its dilation by a disc, and keeps the outside as it is.
std::unique_ptr<int[]> deleteDataTerm(const cv::Mat& seedimg, const std::vector<int>& regions,
                                      int dilate_amount);

// j: the junction stage -------------------------------------------------------------------------

/// x, y and three ascending labels: a block of 2 by 2 pixels, by its top left one.
using JunctionRecord = std::array<int, 5>;

/// x, y and the label there.
using SeedRecord = std::array<int, 3>;

/// Looks for new regions where three regions meet.
cv::Mat processJunctions(const cv::Mat& img, const cv::Mat& seedimg);

/// All blocks that hold exactly three labels, row by row.
std::vector<JunctionRecord> junctionRegions(const cv::Mat& regions);

/// The middle of every run of one label on the circle of radius `r` around `center`, leaving out
/// what lies outside the image or on -1. None if the label never changes.
std::vector<SeedRecord> selectSeedPoints(const cv::Mat& seedimg, cv::Point center, int r);

/// Grows a new region from the pixel `seed`, near the junction `center`.
cv::Mat junctionGraphCut(const cv::Mat& img, const cv::Mat& seedimgin, cv::Point center,
                         const std::vector<int>& regions, cv::Point seed);

/// The `seededDataTerm` whose new region stays in a square around `center`.
std::unique_ptr<int[]> junctionDataTerm(const cv::Mat& seedimg, cv::Point center,
                                        const std::vector<int>& regions, cv::Point seed,
                                        int dilate_amount);

// e: the edge stage -----------------------------------------------------------------------------

/// The codes that stand for a side of the image in place of a second label.
enum ImageSide { kTopSide = -1, kBottomSide = -2, kLeftSide = -3, kRightSide = -4 };

/// Looks for new regions between two large regions, and between one and a side of the image.
cv::Mat processEdges(const cv::Mat& img, const cv::Mat& seedimg);

/// Where the labels `l1` and `l2` touch: the left pixel of each pair in a row, then the upper pixel
/// of each pair in a column, both column by column. If `l2` is an `ImageSide`, the pixels of `l1`
/// along it.
std::vector<cv::Point> regionEdge(const cv::Mat& regions, int l1, int l2);

/// Grows a new region from the block of 2 by 2 pixels at `seed`, near the mask `edge`. Prints and
/// displays the pixels that end on a forbidden label.
cv::Mat edgeGraphCut(const cv::Mat& img, const cv::Mat& seedimgin, const cv::Mat& edge,
                     const std::vector<int>& regions, cv::Point seed);

/// The `seededDataTerm` whose new region stays in the dilation of the mask `edge`.
std::unique_ptr<int[]> edgeDataTerm(const cv::Mat& seedimg, const cv::Mat& edge,
                                    const std::vector<int>& regions, cv::Point seed,
                                    int dilate_amount);

}  // namespace grainprop
