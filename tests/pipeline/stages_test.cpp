/*
 * Runs whole stages on small synthetic slices, in which bright lines mark the true boundaries and
 * the seed labels deviate from them. A stage gets the slice and the seed labels and returns new
 * labels, which are judged by region sizes, by adjacency or by agreement with the truth. The
 * seeding stages also read the global meanthresh, so the tests of what they find set it before the
 * call. Progress output is captured, either to keep it out of the log or to count candidates.
 */
#include <gmock/gmock.h>

#include "pipeline/grainprop.h"
#include "support/images.h"
#include "support/process.h"
#include "synthetic_stack.h"

namespace grainprop {
namespace {

using Stage = cv::Mat (*)(const cv::Mat&, const cv::Mat&);

constexpr int kBright = 255;
constexpr int kDim = 80;

/// A dark image in which the boundaries of `labels` have the given grey value.
cv::Mat sliceOf(const cv::Mat& labels, int grey = kBright) {
  return cv::Mat(cv::Mat1b(labels.size(), 1)).setTo(grey, boundariesOf(labels));
}

cv::Mat1i twoHalves(int split) {
  cv::Mat1i labels(70, 70, 0);
  labels.colRange(split, 70) = 1;
  return labels;
}

// Label 0 is at the top left, 1 at the top right and 2 below, so all three meet near (35, 35).
cv::Mat1i threeSectors() {
  cv::Mat1i labels = twoHalves(35);
  labels.rowRange(35, 70) = 2;
  return labels;
}

TEST(GlobalStage, ABoundaryFollowsTheBrightLineAsFarAsTheBandReaches) {
  const cv::Mat img = sliceOf(twoHalves(40));
  const auto leftWidth = [&](int dilate_amount) {
    int size = 0;
    printedBy([&] { size = regionSize(globalGraphCut(img, twoHalves(32), dilate_amount), 0); });
    // Divided by the 70 rows, the size becomes a mean width, which is a whole number if the
    // boundary is straight.
    return size / 70.0;
  };
  EXPECT_EQ(leftWidth(20), 41);  // Of the three cuts along the line, the last.
  // The band of 8 lets label 0 grow four columns past its 32, short of the line at 40. A band of 1
  // leaves no room at all.
  EXPECT_EQ(leftWidth(8), 36);
  EXPECT_EQ(leftWidth(1), 32);
}

TEST(GlobalStage, LabelsThatWereApartStayApart) {
  cv::Mat1i seedimg = twoHalves(33);
  // Label 1 is a strip of four columns, 33 to 36, with the only bright line inside it, yet 0 and 2
  // may not close up over it.
  seedimg.colRange(37, 70) = 2;
  const cv::Mat result = globalGraphCut(sliceOf(twoHalves(35)), seedimg, 20);
  EXPECT_THAT(regionEdge(result, 0, 2), testing::IsEmpty());
}

TEST(DeleteStage, ASmallRegionIsAbsorbedUnlessItIsTooLarge) {
  for (const int size : {50, 51}) {
    cv::Mat1i seedimg = twoHalves(35);
    seedimg(cv::Rect(5, 5, 10, 5)) = 3;
    // One pixel directly below the 10 by 5 block makes it 51.
    if (size == 51) seedimg(10, 5) = 3;
    cv::Mat result;
    EXPECT_EQ(printedBy([&] { result = processDelete(sliceOf(twoHalves(35)), seedimg); }),
              "@delete \t\\\b\\\b|\b/\b-\bDone\n");
    EXPECT_EQ(regionSize(result, 3), size == 51 ? 51 : 0);
    // Even a region of 51 is only about 1% of the 4900 pixels, so the limit holds whether or not
    // it is absorbed.
    EXPECT_GT(agreement(result, twoHalves(35)), 0.97);
  }
}

TEST(SeedingStages, FindAMissingGrainIfItsBoundaryIsBright) {
  const struct {
    const char* where;
    Stage stage;
    cv::Mat seedimg;
    cv::Point center;
  } cases[] = {
      {"at a junction", processJunctions, threeSectors(), {35, 35}},
      {"between two regions", processEdges, twoHalves(35), {35, 35}},
      {"at a side of the image", processEdges, twoHalves(35), {52, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    cv::Mat truth = c.seedimg.clone();
    cv::circle(truth, c.center, 11, 9, cv::FILLED);
    const auto areaFound = [&](int grey, int mean_grey) {
      cv::Mat img = sliceOf(truth, grey);
      cv::GaussianBlur(img, img, {0, 0}, 1.0);
      meanthresh = 2 * mean_grey;
      cv::Mat result;
      printedBy([&] { result = c.stage(img, c.seedimg); });
      // New regions get labels above the highest one in the seed image, so this counts their
      // pixels only.
      return cv::countNonZero(result > mat_max(c.seedimg));
    };

    // Measured on the drawn labels, since the side of the image cuts off part of the third disc.
    const int area = regionSize(truth, 9);
    EXPECT_NEAR(areaFound(kBright, 40), area, 0.25 * area);
    EXPECT_EQ(areaFound(kDim, 40), 0);
    EXPECT_NEAR(areaFound(kDim, 10), area, 0.25 * area);  // In a darker slice it stands out.
  }
}

TEST(SeedingStages, EachHasItsOwnSmallestGrain) {
  const struct {
    Stage stage;
    cv::Mat seedimg;
    cv::Rect grain;  ///< Holds a seed, and is just large enough.
  } cases[] = {
      {processJunctions, threeSectors(), {27, 27, 5, 5}},
      {processEdges, twoHalves(35), {29, 33, 5, 4}},
  };
  meanthresh = 0;
  for (const auto& c : cases) {
    cv::Mat1b img = sliceOf(c.seedimg);
    // The bright rectangle is one pixel larger on each side than the grain, so painting the grain
    // dark again leaves a closed bright frame.
    img(c.grain + cv::Size(2, 2) - cv::Point(1, 1)) = kBright;
    img(c.grain) = 1;
    const auto areaFound = [&] {
      cv::Mat result;
      printedBy([&] { result = c.stage(img, c.seedimg); });
      return cv::countNonZero(result > mat_max(c.seedimg));
    };
    EXPECT_EQ(areaFound(), c.grain.area());
    // One corner pixel less leaves 24 of 25 or 19 of 20 pixels, and the grain is no longer
    // accepted.
    img(c.grain.tl()) = kBright;
    EXPECT_EQ(areaFound(), 0);
  }
}

TEST(EdgeStage, CandidatesNeedLargeRegionsAndLongBoundaries) {
  const auto candidatesIn = [](const cv::Mat& seedimg) {
    const std::string printed = printedBy([&] { processEdges(sliceOf(seedimg), seedimg); });
    // The progress mark writes one backspace more than there are candidates.
    return std::ranges::count(printed, '\b') - 1;
  };
  const auto strips = [](int height, int left_size, int right_size) {
    // Built lying on its side, so that filling row by row gives whole columns after the
    // transposition. Both sizes together must be a multiple of the height.
    cv::Mat1i columns((left_size + right_size) / height, height, 1);
    std::fill_n(columns.begin(), left_size, 0);
    return cv::Mat(columns.t());
  };
  EXPECT_EQ(candidatesIn(strips(3, 300, 300)), 4);  // Each region along the top and the bottom.
  EXPECT_EQ(candidatesIn(strips(4, 300, 300)), 6);  // And the pair, in both orders.
  EXPECT_EQ(candidatesIn(strips(5, 300, 300)), 8);  // And the left and the right.
  // With 299 pixels the left region is too small, which also rules out the pair. The top, bottom
  // and right side of the other region remain.
  EXPECT_EQ(candidatesIn(strips(5, 299, 301)), 3);
}

TEST(EdgeStage, PassesOverAPairThatLiesInOneRow) {
  cv::Mat1i seedimg(2, 900, 0);
  seedimg(cv::Rect(0, 0, 400, 1)) = 1;
  seedimg(cv::Rect(400, 0, 500, 1)) = 2;
  // These two pixels inside region 2 raise the boundary between 1 and 2 to five points, enough for
  // a candidate, while all of them stay in row 0.
  seedimg(0, 410) = seedimg(0, 420) = 1;
  printedBy([&] { EXPECT_EQ(processEdges(sliceOf(seedimg), seedimg).size(), seedimg.size()); });
}

TEST(EdgeStage, ReportsAPixelThatNoLabelMayTake) {
  // Region 1 is a frame, whose centroid lies deep inside region 2.
  cv::Mat1i window(61, 61, 1);
  window(cv::Rect(2, 2, 57, 57)) = 2;
  const Outcome outcome = outcomeOf([&] {
    edgeGraphCut(sliceOf(window), window, cv::Mat1b::zeros(window.size()), {5, 6}, {10, 20});
  });
  // The centroid (30, 30) is reserved for region 1, which cannot reach it from the frame, so label
  // 2 stays there at the forbidden cost. That is only reported, and the process still ends
  // normally.
  EXPECT_EQ(outcome.out, "WARNING: NONZERO DATA COST\nOffender:30,30,2:10000000\nSeed    :10,20\n");
  EXPECT_EQ(outcome.err, ":can't open a display: not showing window tmp\n");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace grainprop
