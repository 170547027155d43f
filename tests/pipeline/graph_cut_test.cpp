/*
 * Checks the cost of a boundary between two pixels and the labelling that the optimizer makes of
 * it. The smoothness cost depends on the labels' adjacency and on grey values, while the data
 * costs say which labels a pixel may take. Messages are part of the checks, and the fatal error
 * runs in a child process because it ends the caller.
 */
#include <gmock/gmock.h>

#include "pipeline/grainprop.h"
#include "support/images.h"
#include "support/process.h"

namespace grainprop {
namespace {

TEST(SmoothFn, ABoundaryIsCheaperTheBrighterItsBrighterPixel) {
  const int sites[] = {0, 3, 126, 127, 255};
  ForSmoothFn problem{3, labelsFrom({"010", "100", "000"}), sites};
  EXPECT_EQ(smoothFn(0, 0, 0, 1, &problem), 255);
  // The brighter pixel has 126, and 255 / 127 gives 2 in whole numbers. With 127 it is 255 / 128,
  // hence 1, and with 255 it drops to 0.
  EXPECT_EQ(smoothFn(1, 2, 0, 1, &problem), 2);
  EXPECT_EQ(smoothFn(3, 0, 1, 0, &problem), 1);
  EXPECT_EQ(smoothFn(0, 4, 0, 1, &problem), 0);
  // Equal labels cost nothing, even though label 2 is not marked as adjacent to itself.
  EXPECT_EQ(smoothFn(0, 1, 2, 2, &problem), 0);
  EXPECT_EQ(smoothFn(4, 4, 0, 2, &problem), kForbiddenCost);
}

TEST(GraphCut, WarnsOnlyIfAPixelEndsOnAForbiddenLabel) {
  constexpr int kNo = kForbiddenCost;
  const cv::Mat seedimg = labelsFrom({"12", "22"});
  const int sites[] = {9, 9, 9, 9};
  // The data holds three costs for each of four pixels. In the second case the second pixel has no
  // free label, hence the warning.
  const struct {
    std::vector<int> data;
    bool initialize;
    Sketch expected;
    std::string printed;
  } cases[] = {
      {{kNo, 0, 0, kNo, 0, kNo, kNo, 0, kNo, kNo, kNo, 0}, true, {"11", "12"}, ""},
      {{0, kNo, kNo, kNo, kNo, kNo, 0, kNo, kNo, 0, kNo, kNo},
       true,
       {"00", "00"},
       "WARNING: NONZERO DATA COST\n"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, {"00", "00"}, ""},
  };
  for (const auto& c : cases) {
    const std::string printed = printedBy([&] {
      const auto result =
          graphCut(c.data.data(), sites, seedimg, cv::Mat1i(3, 3, 1), 3, c.initialize);
      EXPECT_EQ(sketchOf(toMat(result.get(), 2, 2)), c.expected);
    });
    EXPECT_EQ(printed, c.printed);
  }
}

TEST(GraphCut, AnOptimizerErrorEndsTheProcessAsAFailure) {
  const int zeros[4] = {};
  const Outcome outcome =
      outcomeOf([&] { graphCut(zeros, zeros, cv::Mat1i(2, 2, 0), cv::Mat1i(1, 1, 1), 1, true); });
  EXPECT_EQ(outcome.out, "\nNumber of labels must be >= 2\n");
  EXPECT_EQ(outcome.status, 1);
}

}  // namespace
}  // namespace grainprop
