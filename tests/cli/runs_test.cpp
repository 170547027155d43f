/*
 * Runs the programs as a user would and checks what they print and write. A test fills a Workspace
 * with a slice, a map and the labels of the slice before, calls run with arguments and a program
 * name, and reads the results back. The stage letters that end a program's name are also part of
 * its label files' names, so a test must prepare and load the files of the program that it runs.
 */
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <opencv2/imgcodecs.hpp>

#include "cli/workspace.h"
#include "support/images.h"

namespace grainprop {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

TEST(Runs, ARunPrintsItsProgressAndWritesLabelsAndAPicture) {
  const Workspace work;
  work.prepareTiny();
  const Outcome outcome = work.run({"-d", "5"}, "grainprop-gdje");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  // The spinner shows its first frame twice, with the title and again for the first item, so two
  // items print backslash, backslash, bar before Done. The junction and edge stages finish here
  // without an item.
  EXPECT_EQ(outcome.out,
            "input\n-frame: \t1\n-dilate: \t5\n-mean: \t37.5\n"
            "<readingMat \toutput2/labels/image0000gdje.labels\n"
            "-image size: \t30x4\n-labels: \t2\npreprocessing\n@adjacency\n"
            "@data term\t\\\b\\\b|\bDone\n@sites\n@graphcut\n"
            "@delete \t\\\b\\\b|\bDone\n@junctions \t\\\b0\n@edges \t\\\b0\n"
            ">writing \toutput2/overlay/image0001.png\n"
            ">writingMat \toutput2/labels/image0001gdje.labels\n");
}

TEST(Runs, OptionsComeInAnyOrderAndTheLastCounts) {
  // The last frame and the last dilation count. The 0 in the last case is replaced before it is
  // judged, and "5x" is read as 5.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "1\n-dilate: \t20\n"},
      {{"3", "5"}, "5\n-dilate: \t20\n"},
      {{"12", "-d", "8"}, "12\n-dilate: \t8\n"},
      {{"-d", "0", "--dilate=5x", "2147483647"}, "2147483647\n-dilate: \t5\n"},
  };
  for (const auto& [arguments, echo] : cases) {
    // Nothing has been prepared in this workspace, and the echo of the options must be the whole
    // output.
    EXPECT_EQ(Workspace().run(arguments).out, "input\n-frame: \t" + echo);
  }
}

TEST(Runs, HelpPrintsTheUsageAndNothingElse) {
  // Help ends the process when the parser meets it, so neither the frame 0 nor the unknown option
  // after it is complained of.
  const Outcome outcome = Workspace().run({"0", "--help", "--unknown"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "Usage: grainprop [OPTION] framenumber\n"
            "Label propagation for material science image segmentation\n\nOptions\n"
            "  -d, --dilate\t global dilation amount\n"
            " (-h) --help\t show this help (-h works with no other options\n");
}

TEST(Runs, EveryProgramRunsItsOwnStagesAndFollowsTheGrainsThroughAStack) {
  constexpr int kSlices = 3;
  const cv::Size size(120, 90);
  const Workspace work;
  for (int n = 1; n <= kSlices; ++n) {
    const Section section = syntheticSection(size, n);
    work.stack.writeImages(n, section.slice, section.map);
  }
  const cv::Mat first = syntheticSection(size, 0).labels;
  const Section last = syntheticSection(size, kSlices);

  for (const std::string stages : {"g", "gd", "gj", "ge", "gdj", "gde", "gje", "gdje"}) {
    SCOPED_TRACE(stages);
    // Each program has its own label files and so needs its own start. From then on, each run
    // reads what the one before it wrote.
    writeMat(work.stack.labels(0, stages), first);
    for (int n = 1; n <= kSlices; ++n) {
      const Outcome outcome = work.run({"-d", "12", std::to_string(n)}, "grainprop-" + stages);
      ASSERT_EQ(outcome.status, 0) << outcome.err;
      std::string stages_run;
      for (const std::string header : {"@graphcut", "@delete", "@junctions", "@edges"}) {
        // Collects the letter after the @, so a run that prints @graphcut and @junctions gives
        // "gj".
        if (outcome.out.find(header) != std::string::npos) stages_run += header[1];
      }
      EXPECT_EQ(stages_run, stages);
    }

    const cv::Mat result = loadMat(work.stack.labels(kSlices, stages), size.width, size.height);
    // The result must match the last section better than the start labels do, or following the
    // grains would have gained nothing.
    EXPECT_GT(agreement(result, last.labels), agreement(first, last.labels));
    const cv::Mat picture = cv::imread(work.stack.overlay(kSlices));
    // PNG is lossless, so the picture must equal, pixel for pixel, one drawn from the labels just
    // loaded.
    EXPECT_EQ(cv::norm(picture, overlay(result, last.slice, 0.5f, -1)), 0);
  }
}

TEST(Runs, OddButUsableInputGivesTheUsualResult) {
  const struct {
    const char* what;
    std::function<void(Workspace&)> change;
    std::string warning;
  } cases[] = {
      {"the usual input", [](Workspace&) {}, ""},
      {"the largest label", [](Workspace& work) { work.prepareTiny(INT_MAX); }, ""},
      {"values after the last",
       [](Workspace& work) {
         // The 30x4 picture needs 120 values. What follows them must not matter, even an x that is
         // no number.
         std::ofstream(work.stack.labels(0, "gdje"), std::ios::app) << " 7 x";
       },
       ""},
      {"a larger map",
       [](Workspace& work) { cv::imwrite(work.stack.map(1), cv::Mat1b(9, 31, 50)); }, ""},
      {"a file in place of the overlay folder",
       [](Workspace& work) { writeFile(work.folder / "output2/overlay", ""); },
       ":can't write file: output2/overlay/image0001.png"},
      {"a folder in place of the picture",
       [](Workspace& work) { std::filesystem::create_directories(work.stack.overlay(1)); },
       ":can't open file: output2/overlay/image0001.png"},
  };
  for (const auto& [what, change, warning] : cases) {
    SCOPED_TRACE(what);
    Workspace work;
    work.prepareTiny();
    change(work);
    const Outcome outcome = work.run({"-d", "5"}, "grainprop");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(outcome.err, StartsWith(warning));
    // StartsWith alone would let a message pass where none is expected.
    EXPECT_EQ(outcome.err.empty(), warning.empty());
    EXPECT_EQ(sketchOf(loadMat(work.stack.labels(1, "gdje"), 30, 4)),
              Sketch(4, "000000000000000011111111111111"));
  }
}

// The slice has 4900 pixels: 56 of 255, 25 of `grey` and the rest 19, a mean of about 21.76.
// Truncated to 21, it puts the limit at 31.5, cut to 31, so 32 is bright and 31 is not. Without
// truncation the limit would be about 32.6 and both would be refused. The input has labels 0 to 2,
// so a largest label of 3 means that a new grain was accepted.
TEST(Runs, ANewGrainMustOutshineOneAndAHalfTimesTheTruncatedMean) {
  cv::Mat1i seedimg(70, 70, 0);
  seedimg.colRange(35, 70) = 1;
  seedimg.rowRange(35, 70) = 2;
  for (const int grey : {31, 32}) {
    cv::Mat1b slice(70, 70, 19);
    slice(cv::Rect(25, 25, 9, 9)) = 255;
    slice(cv::Rect(27, 27, 5, 5)) = grey;
    const Workspace work;
    work.prepare(slice, seedimg, "gj");
    EXPECT_THAT(work.run({"-d", "1"}, "grainprop-gj").out, HasSubstr("-mean: \t21.7"));
    EXPECT_EQ(mat_max(loadMat(work.stack.labels(1, "gj"), 70, 70)), grey == 32 ? 3 : 2);
  }
}

TEST(Runs, OffendingPixelsDoNotStopARunWithoutADisplay) {
  // Region 0 is a U, whose centroid lies deep inside region 1.
  cv::Mat1i seedimg(90, 90, 0);
  // The centroid of region 0 is (44, 56), 26 rows above the bottom of the U. seededDataTerm keeps
  // a region's centroid for that region alone, and where its label cannot reach, no label is
  // allowed.
  seedimg(cv::Rect(8, 0, 74, 82)) = 1;
  for (const bool dead_display : {false, true}) {
    Workspace work;
    work.prepare(boundariesOf(seedimg), seedimg, "ge");
    // With DISPLAY set, it is the attempt to connect that fails, and the outcome must be the same.
    if (dead_display) work.before_start = [] { setenv("DISPLAY", ":4711", 1); };
    const Outcome outcome = work.run({"-d", "1"}, "grainprop-ge");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(outcome.out, HasSubstr("Offender:"));
    EXPECT_EQ(outcome.err, ":can't open a display: not showing window tmp\n");
    // The offending pixels must leave no trace: the labels come out as they went in.
    EXPECT_TRUE(cmpMat(loadMat(work.stack.labels(1, "ge"), 90, 90), seedimg));
  }
}

}  // namespace
}  // namespace grainprop
