/*
 * Checks the small matrix helpers against values worked out by hand: index conversion, copies of
 * views, extremes, comparison, blending, printing and points along a line. Most cases turn on
 * truncation, row steps or the order of width and height.
 */
#include <gmock/gmock.h>

#include "matutil/matutil.h"
#include "support/images.h"
#include "support/process.h"

namespace grainprop {
namespace {

TEST(MatrixTools, SitesRunRowByRow) {
  // Column 3 of row 1, in rows of 4, is site 1 * 4 + 3 = 7.
  EXPECT_EQ(sub2ind(3, 1, 4), 7);
  EXPECT_EQ(ind2subx(7, 4), 3);
  EXPECT_EQ(ind2suby(7, 3, 4), 1);
}

TEST(MatrixTools, LinearArraysHoldTheElementsOfAView) {
  // Leaves out the first column, so its rows are not adjacent in memory and a plain block copy
  // would pick up wrong elements.
  const cv::Rect view(1, 0, 2, 2);
  const cv::Mat labels = labelsFrom({"12.", "456"});
  EXPECT_EQ(sketchOf(toMat(toLinear(labels(view)).get(), 2, 2)), (Sketch{"2.", "56"}));

  const cv::Mat1b grey({2, 3}, {0, 1, 255, 3, 128, 5});
  const auto linear = toLinear(grey(view));
  EXPECT_THAT(std::vector(&linear[0], &linear[4]), testing::ElementsAre(1, 255, 128, 5));
}

TEST(MatrixTools, ExtremesAreTruncatedTowardZero) {
  // Rounding would give 3 and -3, and rounding down would give -3 for the minimum.
  const cv::Mat1f values({1, 3}, {2.9f, -2.9f, 0.0f});
  EXPECT_EQ(mat_max(values), 2);
  EXPECT_EQ(mat_min(values), -2);
}

TEST(MatrixTools, ComparisonSaysWhenItCannotCompare) {
  // Float matrices count as unequal even with the same contents, because their type is not
  // supported. The printed text tells this from a real difference.
  const struct {
    cv::Mat a, b;
    bool equal;
    std::string printed;
  } cases[] = {
      {labelsFrom({"12", "34"}), labelsFrom({"12", "34"}), true, ""},
      {labelsFrom({"12", "34"}), labelsFrom({"12", "35"}), false, ""},
      {cv::Mat1b(2, 2, 7), cv::Mat1b(2, 2, 7), true, ""},
      {cv::Mat1b(2, 2, 7), cv::Mat1b(2, 2, 8), false, ""},
      {cv::Mat1b(2, 3, 7), cv::Mat1b(3, 2, 7), false, "Comparing matrices of different sizes.\n"},
      {cv::Mat1f(2, 2, 7), cv::Mat1f(2, 2, 7), false, "Bad type\n"},
      {cv::Mat1i(2, 2, 7), cv::Mat1b(2, 2, 7), false, "Bad type\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(cmpMat(c.a, c.b), c.equal); }), c.printed);
  }
}

TEST(MatrixTools, BlendIsTruncatedAndHasTheFirstImagesSize) {
  const cv::Mat1b a(2, 2, 200);
  cv::Mat1b b(3, 4, 9);
  // Only the corner that overlaps the first image holds 103. Half of each gives 100 + 51.5 =
  // 151.5, cut to 151.
  b(cv::Rect(0, 0, 2, 2)) = 103;
  for (const auto& [blend, grey] : {std::pair{0.5f, 151}, {1.0f, 200}, {0.0f, 103}}) {
    EXPECT_TRUE(cmpMat(combine(a, b, blend), cv::Mat1b(2, 2, grey))) << blend;
  }
}

TEST(MatrixTools, Printing) {
  // The dot stands for label -1, hence the minimum. Type 4 is OpenCV's number for one channel of
  // 32-bit integers.
  EXPECT_EQ(printedBy([] { printstats(labelsFrom({"7."})); }), "Min: -1\nMax: 7\nType:4\nChan:1\n");
  EXPECT_EQ(printedBy([] { printVector({1, -2}); }), "1 -2 \n");
}

TEST(MatrixTools, PointsAlongADirectionAreTruncated) {
  EXPECT_EQ(euclideanDist({1, 1}, {4, -3}), 5.0f);
  EXPECT_EQ(pointDirection({10, 10}, {20, 10}, 5), cv::Point(15, 10));
  EXPECT_EQ(pointDirection({0, 0}, {0, 10}, 3), cv::Point(0, 3));
  // Each axis moves by 10 * 0.707 = 7.07, and 20 - 7.07 = 12.93 is cut to 12.
  EXPECT_EQ(pointDirection({20, 20}, {0, 0}, 10), cv::Point(12, 12));
  EXPECT_EQ(pointDirection({0, 0}, {10, 10}, -10), cv::Point(-7, -7));
  // Equal points give no direction, and the step then goes along x.
  EXPECT_EQ(pointDirection({4, 4}, {4, 4}, 2), cv::Point(6, 4));
  EXPECT_EQ(pointDirection({1, 5}, {1, 0}, 4), cv::Point(0, 1));  // The angle is single precision.
}

TEST(MatrixTools, FailedBoundsCheckEndsTheProcess) {
  const cv::Mat1b matrix(4, 6);
  EXPECT_TRUE(boundsCheck(matrix, {0, 0}) && boundsCheck(matrix, {5, 3}));
  // Points are x, then y, so a matrix of 4 rows and 6 columns ends at (5, 3).
  for (const cv::Point outside : {cv::Point(5, -1), {-1, 0}, {6, 0}, {0, 4}}) {
    const Outcome outcome = outcomeOf([&] { boundsCheck(matrix, outside); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, cv::format("BOUNDS CHECK FAIL: %d,%d -- 6x4\n", outside.x, outside.y));
  }
}

}  // namespace
}  // namespace grainprop
