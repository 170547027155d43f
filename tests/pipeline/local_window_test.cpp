/*
 * Checks the round trip of a few regions through a window of their own. The window is cut out
 * around the chosen regions, whose labels become 1, 2 and so on in the order given; a result in
 * that numbering is then mapped back and written into a full image.
 */
#include "pipeline/local_window.h"

#include <gtest/gtest.h>

#include "pipeline/regions.h"
#include "support/images.h"
#include "support/process.h"

namespace grainprop {
namespace {

TEST(LocalWindow, RenumbersItsRegionsAndWritesBackOnlyTheirPixels) {
  const Sketch input = {"00000",  //
                        "07733",  //
                        "05730"};
  const cv::Mat seedimg = labelsFrom(input);
  const LocalWindow window(cv::Mat1b(seedimg.size()), seedimg, regionBoxes(seedimg), {7, 3});
  EXPECT_EQ(window.win, cv::Rect(1, 1, 4, 2));
  EXPECT_EQ(getWindow({7, 3}, seedimg), window.win);
  EXPECT_EQ(sketchOf(window.cleared), (Sketch{"7733", ".73."}));
  EXPECT_EQ(sketchOf(window.shifted), (Sketch{"1122", "0120"}));

  // 1 and 2 turn back into 7 and 3, and 3, one past the last region, becomes -2 for the new
  // region. Pixels that were foreign to the window become -1, whatever the result says there.
  const cv::Mat result = window.mapBack(labelsFrom({"2310", "3321"}));
  EXPECT_EQ(sketchOf(result), (Sketch{"3*7.", ".*3."}));

  cv::Mat seedout(seedimg.size(), CV_32SC1, cv::Scalar(1));
  // The -2 is written as 9, and pixels of -1 keep the 1 they had.
  window.writeBack(result, 9, seedout);
  EXPECT_EQ(sketchOf(seedout), (Sketch{"11111", "13971", "11931"}));
  EXPECT_EQ(sketchOf(seedimg), input);
}

TEST(LocalWindow, NoRegionsEndTheProcessAsAFailure) {
  const Outcome outcome = outcomeOf([] { getWindow({}, labelsFrom({"01"})); });
  EXPECT_EQ(outcome.out, "No regions to generate window\n");
  EXPECT_EQ(outcome.status, 1);
}

}  // namespace
}  // namespace grainprop
