/*
 * Checks the colour of an overlaid pixel for chosen labels, grey values and weights.
 */
#include <gtest/gtest.h>

#include "matutil/matutil.h"

namespace grainprop {
namespace {

TEST(Overlay, MixesTheLabelsColourWithTheGreyValue) {
  constexpr int kHighlighted = 9;
  const struct {
    int label, grey;
    float alpha;
    // Labels 64 apart share a colour: 70 and -58 match 6. The highlighted label is plain white,
    // whatever the weight.
    cv::Vec3b expected;
  } cases[] = {
      {0, 100, 0.5f, {177, 58, 50}}, {5, 255, 0.5f, {191, 127, 127}},
      {6, 0, 0.5f, {0, 0, 79}},      {42, 0, 0.5f, {0, 0, 79}},
      {70, 0, 0.5f, {0, 0, 79}},     {-58, 0, 0.5f, {0, 0, 79}},
      {3, 50, 1.0f, {0, 159, 255}},  {61, 50, 1.0f, {128, 255, 128}},
      {61, 50, 0.0f, {50, 50, 50}},  {kHighlighted, 50, 0.5f, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    const cv::Mat3b picture =
        overlay(cv::Mat1i(2, 3, c.label), cv::Mat1b(2, 3, c.grey), c.alpha, kHighlighted);
    ASSERT_EQ(picture.size(), cv::Size(3, 2));
    // The last pixel, so that a mix-up of rows and columns shows.
    EXPECT_EQ(picture(1, 2), c.expected) << "label " << c.label;
  }
}

}  // namespace
}  // namespace grainprop
