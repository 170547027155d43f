/*
 * Checks the measurements taken on label images: adjacency, sizes, boxes, masks, centroids and the
 * bright share of a border. The sketches include negative labels and labels without pixels,
 * because both occur among the inputs.
 */
#include "pipeline/regions.h"

#include <cmath>

#include <gmock/gmock.h>

#include "support/images.h"
#include "support/process.h"

namespace grainprop {
namespace {

using testing::ElementsAre;

TEST(Regions, AdjacencySpansOnePixelButNoDiagonal) {
  const cv::Mat labels = labelsFrom({"0123",  //
                                     "1123",  //
                                     "1114"});
  // The transposed image must give the same matrix, so rows and columns are treated alike. Labels
  // 0 and 2 count as adjacent across the single 1 between them, 2 and 4 meet only at a corner, and
  // label 5 has no pixels.
  for (const cv::Mat& image : {labels, cv::Mat(labels.t())}) {
    EXPECT_EQ(sketchOf(regionsAdj(image, 6)),
              (Sketch{"011000", "101110", "110100", "011010", "010100", "000000"}));
  }
  // Row 1 of the matrix also marks label 1 itself, which the list leaves out.
  EXPECT_THAT(getAdj(labelsFrom({"1111", "1101"}), 1), ElementsAre(0, 3));
}

TEST(Regions, AdjacencyRefusesALabelOutOfRange) {
  const Outcome outcome = outcomeOf([] { regionsAdj(labelsFrom({"005", "1.0"}), 2); });
  EXPECT_EQ(outcome.out, "BOUNDS CHECK FAIL: -1,1 -- 2x2\n");
  EXPECT_EQ(outcome.status, 1);
}

TEST(Regions, SizesBoxesAndMasks) {
  const cv::Mat labels = labelsFrom({"00*3",  //
                                     ".033"});
  EXPECT_THAT(regionSizes(labels), ElementsAre(3, 0, 0, 3));
  EXPECT_THAT(regionBoxes(labels),
              ElementsAre(cv::Rect(0, 0, 2, 2), cv::Rect(), cv::Rect(), cv::Rect(2, 0, 2, 2)));
  EXPECT_EQ(regionSize(labels, -2), 1);
  // The number is the highest label plus one, so the absent labels 1 and 2 count as well.
  EXPECT_EQ(regionNum(labels), 4);
  EXPECT_THAT(cv::Mat1b(selectRegion(labels, 3)), ElementsAre(0, 0, 0, 255, 0, 0, 255, 255));
}

TEST(Regions, CentroidsAreTruncatedAndDoNotOverflow) {
  const cv::Mat labels = labelsFrom({"0001",  //
                                     "0011",  //
                                     "0111"});
  EXPECT_EQ(regionCentroid(labels, 0), cv::Point(0, 0));
  EXPECT_EQ(regionCentroid(labels, 1), cv::Point(2, 1));
  EXPECT_EQ(regionCentroid(labels, 7), cv::Point(0, 0));
  // The x values add up to 15000150000, more than a 32-bit sum can hold.
  EXPECT_EQ(regionCentroid(cv::Mat1i(3, 100001, 7), 7), cv::Point(50000, 1));

  // No points give (0, 0) instead of a division by zero. Below, the mean y of -1.5 is cut towards
  // zero, to -1.
  EXPECT_EQ(vectorCentroid({}), cv::Point(0, 0));
  EXPECT_EQ(vectorCentroid({{2'000'000'000, -1}, {2'000'000'001, -2}}),
            cv::Point(2'000'000'000, -1));
}

TEST(Regions, BorderRatioCountsEverySideOfTheRegionsOwnPixels) {
  const cv::Mat labels = labelsFrom({"**12",  //
                                     "*112"});
  const cv::Mat1b img({2, 4}, {255, 76, 255, 255, 75, 255, 255, 255});
  meanthresh = 100;
  // The pixel of 76 has two sides on label 1 and counts twice, the pixel of 75 has one and is too
  // dark: 2 of 3.
  EXPECT_EQ(regionBorderCriteria(img, labels, -2, 1), 2.0f / 3.0f);
  EXPECT_EQ(regionBorderCriteria(img, labels, 1, -2), 1.0f);
  // The two regions share no side, so the ratio is 0 / 0.
  EXPECT_TRUE(std::isnan(regionBorderCriteria(img, labels, -2, 2)));
}

}  // namespace
}  // namespace grainprop
