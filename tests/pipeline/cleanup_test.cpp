/*
 * Checks that regionClean leaves one connected piece per label and that regionCompact renumbers
 * labels densely. Each row of the table is a sketch that is turned into a label image, cleaned,
 * and turned back into text for the comparison. A row also fixes how many fill passes may run,
 * which the test sees only through the lines printed on standard output.
 */
#include <climits>

#include <gmock/gmock.h>

#include "pipeline/grainprop.h"
#include "support/images.h"
#include "support/process.h"

namespace grainprop {
namespace {

struct CleanCase {
  const char* what;
  Sketch input;
  Sketch expected;
  int passes;  ///< Of the neighbour fill.
};

// clang-format off
const CleanCase kCases[] = {
    {"a vertical strip joins its left neighbour",
     {"0021",
      "0021",
      "0021"},
     {"0001",
      "0001",
      "0001"}, 1},
    {"a horizontal strip takes the label before its start",
     {"00111",
      "00111",
      "00221",
      "00111",
      "00111"},
     {"00111",
      "00111",
      "00001",
      "00111",
      "00111"}, 0},
    {"a horizontal strip that starts in the first column stays",
     {"0000",
      "1111",
      "2222"},
     {"0000",
      "1111",
      "2222"}, 0},
    {"the larger area stays, though the other piece has more pixels",
     {"5555503355",
      "3333333355"},
     {"1111111122",
      "1111111122"}, 1},
    {"of two equal pieces the first stays",
     {"110011",
      "110011"},
     {"110000",
      "110000"}, 1},
    {"the first of two equal pieces is the first by row, then by column",
     {"000011",
      "000011",
      "110000",
      "110000"},
     {"000011",
      "000011",
      "000000",
      "000000"}, 1},
    {"a higher label survives inside a lower one",
     {"0000",
      "0110",
      "0110",
      "0000"},
     {"0000",
      "0110",
      "0110",
      "0000"}, 0},
    {"a hole does not count towards the area",
     {"00000001100000",
      "00000001100000",
      "00111001100000",
      "00111001100000",
      "00111001100000",
      "00000001100000",
      "00000001100000"},
     Sketch(7, "11111111100000"), 7},
    {"a lower label is absorbed by the one around it",
     {"1111",
      "1001",
      "1001",
      "1111"},
     {"1111",
      "1111",
      "1111",
      "1111"}, 0},
    {"negative values are filled from the left, else from above",
     {"00.11",
      ".*..."},
     {"00011",
      "00000"}, 1},
    {"a gap takes its right neighbour before the lower",
     {".11",
      "000",
      "000"},
     {"111",
      "000",
      "000"}, 1},
    {"single pixels alone leave label 0",
     {"12",
      "34"},
     {"00",
      "00"}, 0},
};
// clang-format on

TEST(RegionClean, KeepsOnePieceOfEachLabel) {
  for (const CleanCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const cv::Mat input = labelsFrom(c.input);
    std::string lines;
    // The expected output has one line for each fill pass, so a row with 0 passes demands that
    // nothing is printed at all.
    for (int pass = 0; pass < c.passes; ++pass) lines += "Cleaning\n";
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(sketchOf(regionClean(input)), c.expected); }), lines);
    // A const cv::Mat still shares writable pixels with its copies, so only this comparison shows
    // that the caller's image was left alone.
    EXPECT_EQ(sketchOf(input), c.input);
  }
}

TEST(RegionCompact, RanksLabelsOfAnySizeAndLeavesNegativeValues) {
  // The distinct labels 5, 1 << 30 and INT_MAX rank as 0, 1 and 2, while -7 takes no rank and
  // stays. Labels this large rule out a table indexed by label.
  const cv::Mat1i labels({2, 3}, {INT_MAX, 5, -7, 5, 1 << 30, INT_MAX});
  EXPECT_THAT(cv::Mat1i(regionCompact(labels)), testing::ElementsAre(2, 0, -7, 0, 1, 2));
  // An image without a single label from 0 upwards has nothing to rank and must come back
  // unchanged.
  EXPECT_EQ(sketchOf(regionCompact(labelsFrom({".*"}))), Sketch{".*"});
}

}  // namespace
}  // namespace grainprop
