/*
 * Checks which labels each data term lets a pixel take, where cost 0 means allowed. The cost
 * arrays hold one row per pixel and one column per label, and allowed() turns one such column back
 * into a picture that can be compared with a sketch. The global term is compared with a plain
 * OpenCV dilation on random images, the other terms with small cases worked out by hand.
 */
#include "pipeline/data_term.h"

#include <climits>

#include <gtest/gtest.h>

#include "pipeline/grainprop.h"
#include "support/images.h"
#include "support/process.h"

namespace grainprop {
namespace {

/// 1 where `data` allows `label`, else 0.
cv::Mat1i allowed(const std::unique_ptr<int[]>& data, cv::Size size, int num_labels, int label) {
  // The matrix is only a view of the array, which `data` goes on owning. A single column of it is
  // not continuous in memory, so the comparison is first stored as a cv::Mat of its own, which
  // reshape can then fold into rows.
  const cv::Mat1i costs(size.area(), num_labels, data.get());
  return cv::Mat(costs.col(label) == 0).reshape(1, size.height) / 255;
}

TEST(DataTerm, GlobalTermEqualsADilationOfTheWholeImage) {
  for (int seed = 1; seed <= 60; ++seed) {
    cv::RNG rng(seed);
    constexpr int kLabels = 5;
    cv::Mat1i labels(rng.uniform(2, 30), rng.uniform(2, 40), 0);
    // Later discs cover earlier ones. Label 4 comes last and its centre lies inside the image, so
    // the highest label is 4 in every round and the term has kLabels columns.
    for (const int label : {1, 2, 1, 4}) {  // Label 3 has no pixels.
      const cv::Point at(rng.uniform(0, labels.cols), rng.uniform(0, labels.rows));
      cv::circle(labels, at, rng.uniform(0, 5), label, cv::FILLED);
    }
    // Every fourth seed allows amounts up to 199, far beyond the largest image of 29 by 39 pixels.
    const int amount = rng.uniform(1, seed % 4 == 0 ? 200 : 24);

    std::unique_ptr<int[]> data;
    EXPECT_EQ(printedBy([&] { data = globalDataTerm(labels, amount); }),
              "@data term\t\\\b\\\b|\b/\b-\b\\\bDone\n");
    for (int label = 0; label < kLabels; ++label) {
      cv::Mat expected;
      cv::dilate(selectRegion(labels, label), expected,
                 cv::getStructuringElement(cv::MORPH_ELLIPSE, {amount, amount}));
      ASSERT_EQ(sketchOf(allowed(data, labels.size(), kLabels, label)),
                sketchOf(cv::Mat1i(expected / 255)))
          << "seed " << seed << ", label " << label;
    }
  }
}

TEST(DataTerm, TheDilationOfAMaskMissesNoPixel) {
  for (int seed = 1; seed <= 2000; ++seed) {
    cv::RNG rng(seed);
    cv::Mat1b mask = cv::Mat1b::zeros(rng.uniform(2, 6), rng.uniform(2, 12));
    // Every fourth seed leaves the mask empty.
    for (int i = seed % 4; i > 0; --i)
      mask(rng.uniform(0, mask.rows), rng.uniform(0, mask.cols)) = 1;
    // A kernel of one pixel changes nothing, so the sums differ as soon as the patch leaves out a
    // set pixel.
    const Patch patch = Dilation(cv::MORPH_RECT, 1, mask.size()).ofMask(mask);
    ASSERT_EQ(cv::sum(patch.mask), cv::sum(mask)) << mask;
  }
}

TEST(DataTerm, HugeAmountsAndIndicesDoNotOverflow) {
  const auto data = deleteDataTerm(labelsFrom({"122", "220"}), {5, 6}, INT_MAX);
  // The single pixel of label 1 spreads over the whole image, except onto the pixel of label 0.
  EXPECT_EQ(sketchOf(allowed(data, {3, 2}, 3, 1)), (Sketch{"111", "110"}));
  // (2000 * 2000 + 1) * 1000 + 3 is 4000001003, which does not fit in a 32-bit int.
  EXPECT_EQ(costIndex({1, 2000}, 3, 2000, 1000), 4'000'001'003);
}

TEST(DataTerm, JunctionTermReservesTheSeedAndTheCentroids) {
  // The centroids are (1, 1) and (4, 0); label 3 is the seed.
  const cv::Mat seedimg = labelsFrom({"1112222",  //
                                      "1113222",  //
                                      "1110222"});
  // One sketch for each label, from 0 to 3. At (1, 1) only label 1 is allowed, at (4, 0) only
  // label 2 and at (3, 1) only label 3.
  const Sketch expected[] = {
      {"0000000", "0000000", "0001000"},
      {"1111010", "1110110", "1110110"},
      {"0111111", "0010111", "0110111"},
      {"0011011", "0011111", "0010111"},
  };
  const auto data = junctionDataTerm(seedimg, {32, 0}, {8, 9}, {3, 1}, 6);
  for (int label = 0; label < 4; ++label) {
    SCOPED_TRACE(label);
    const cv::Mat1i found = allowed(data, seedimg.size(), 4, label);
    EXPECT_EQ(sketchOf(found), expected[label]);
  }
}

TEST(DataTerm, EdgeTermAllowsTheNewRegionNearTheEdgeAndOnTheSeedBlock) {
  // The seed block hangs over the corner. The centroid is (2, 0).
  const cv::Mat seedimg = labelsFrom({"1111111",  //
                                      "1111112"});
  cv::Mat1b edge = cv::Mat1b::zeros(seedimg.size());
  // Row 1, column 2, which is the pixel just below the centroid. With amount 4 the new region may
  // take columns 1 to 4 around it, but not the centroid itself.
  edge(1, 2) = 255;
  const auto data = edgeDataTerm(seedimg, edge, {8}, {6, 1}, 4);
  EXPECT_EQ(sketchOf(allowed(data, seedimg.size(), 3, 1)), (Sketch{"1111111", "1111110"}));
  EXPECT_EQ(sketchOf(allowed(data, seedimg.size(), 3, 2)), (Sketch{"0101100", "0111101"}));
}

}  // namespace
}  // namespace grainprop
