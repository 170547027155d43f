/*
 * Checks how seeds for new regions are found and when a region grown from one is accepted.
 * Junctions, points on a circle and boundary points are read straight from label images.
 * NewRegions then takes the result of a cut in window numbering, tests the new region, and
 * collects the accepted ones in a copy of the labels. Its checks depend on the global meanthresh,
 * so each test that uses it sets it first.
 */
#include "pipeline/seeding.h"

#include <gmock/gmock.h>

#include "pipeline/grainprop.h"
#include "support/images.h"

namespace grainprop {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Seeding, JunctionsAreBlocksOfExactlyThreeLabels) {
  // A record holds the top left pixel of a 2 by 2 block and its labels in ascending order. The
  // block at (2, 1) holds 3, 1, 4 and 5 and is passed over, as four labels are too many.
  EXPECT_THAT(junctionRegions(labelsFrom({"5501",  //
                                          "2331",  //
                                          "2445"})),
              ElementsAre(JunctionRecord{0, 0, 2, 3, 5}, JunctionRecord{1, 0, 0, 3, 5},
                          JunctionRecord{2, 0, 0, 1, 3}, JunctionRecord{0, 1, 2, 3, 4}));
}

TEST(Seeding, EachRunOnTheCircleGivesItsMiddle) {
  cv::Mat1i labels(15, 15, 1);
  // A circle on one label has no place where a run could begin, and the next one lies wholly
  // outside the image.
  EXPECT_THAT(selectSeedPoints(labels, {7, 7}, 7), IsEmpty());
  EXPECT_THAT(selectSeedPoints(labels, {70, 70}, 7), IsEmpty());

  // The samples 2 to 22 fall on label 2. The run of label 1 wraps round the end of the list.
  labels.rowRange(8, 15) = 2;
  EXPECT_THAT(selectSeedPoints(labels, {7, 7}, 7),
              ElementsAre(SeedRecord{7, 13, 2}, SeedRecord{7, 1, 1}));

  // Dropped samples, outside or on -1, leave no gap in the ring: of 11 to 37, 29 and 16 are chosen.
  const auto in_half = selectSeedPoints(labels.colRange(0, 8), {7, 7}, 7);
  labels.colRange(8, 15) = -1;
  EXPECT_EQ(selectSeedPoints(labels, {7, 7}, 7), in_half);
  EXPECT_THAT(in_half, ElementsAre(SeedRecord{2, 3, 1}, SeedRecord{4, 13, 2}));
}

TEST(Seeding, BoundaryPointsComeColumnByColumn) {
  const cv::Mat labels = labelsFrom({"3353",  //
                                     "3554"});
  using Points = std::vector<cv::Point>;
  // Neighbours side by side come first, then those one above the other, and each pair is given by
  // its left or upper pixel, whichever label that has. Hence (1, 0) appears twice, once for its
  // right and once for its lower neighbour.
  EXPECT_EQ(regionEdge(labels, 5, 3), (Points{{0, 1}, {1, 0}, {2, 0}, {1, 0}}));
  EXPECT_EQ(regionEdge(labels, 3, kTopSide), (Points{{0, 0}, {1, 0}, {3, 0}}));
  EXPECT_EQ(regionEdge(labels, 5, kBottomSide), (Points{{1, 1}, {2, 1}}));
  EXPECT_EQ(regionEdge(labels, 3, kLeftSide), (Points{{0, 0}, {0, 1}}));
  EXPECT_EQ(regionEdge(labels, 3, kRightSide), (Points{{3, 0}}));
  EXPECT_THAT(regionEdge(labels, 3, -7), IsEmpty());
}

TEST(Seeding, ANewRegionMustBeLargeBrightAndLeaveAThird) {
  // One region of 50 by 6 pixels, of which a cut gives the first `grown` to the new one.
  const struct {
    // Of 300 pixels at least 100 must remain, so 200 may go but not 201. With 50 pixels the new
    // region is the top row, and its border of 50 sides passes with 33 bright ones but not with
    // 32.
    int grown, min_size, bright_columns;
    bool accepted;
  } cases[] = {
      {50, 50, 50, true},  {50, 51, 50, false}, {200, 1, 50, true},
      {201, 1, 50, false}, {50, 1, 33, true},   {50, 1, 32, false},
  };
  meanthresh = 100;
  const cv::Mat1i seedimg(6, 50, 4);
  for (const auto& c : cases) {
    cv::Mat1b img = cv::Mat1b::zeros(seedimg.size());
    img.colRange(0, c.bright_columns) = 255;
    cv::Mat1i cut(seedimg.size(), 1);
    std::fill_n(cut.begin(), c.grown, 2);

    NewRegions found(seedimg, c.min_size);
    found.consider(LocalWindow(img, seedimg, regionBoxes(seedimg), {4}), cut);
    EXPECT_EQ(regionSize(found.seedout(), 5), c.accepted ? c.grown : 0)
        << c.grown << ", " << c.min_size << ", " << c.bright_columns;
  }
}

TEST(Seeding, AnUntouchedRegionPassesAndALaterResultOverwrites) {
  meanthresh = 100;
  const cv::Mat seedimg = labelsFrom({"0000111"});
  const LocalWindow window(cv::Mat1b(1, 7, 255), seedimg, regionBoxes(seedimg), {0, 1});
  NewRegions found(seedimg, 1);
  found.consider(window, labelsFrom({"3311222"}));
  // The second result covers the whole window, so the two pixels that the first one gave to label
  // 2 return to 0, although both results count.
  found.consider(window, labelsFrom({"1111223"}));
  EXPECT_EQ(found.count(), 2);
  EXPECT_EQ(sketchOf(found.seedout()), Sketch{"0000113"});
}

}  // namespace
}  // namespace grainprop
