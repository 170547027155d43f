/*
 * Runs the program once for each entry of a table of bad arguments, spoiled files and short
 * resources, and checks the status, the messages and that the files stay as they were. A Fault is
 * a function that spoils a Workspace. The helpers build such functions, and the test applies one
 * to a workspace that already holds a tiny input and an earlier result.
 */
#include <sys/resource.h>

#include <filesystem>
#include <numeric>

#include <gmock/gmock.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "cli/workspace.h"

namespace grainprop {
namespace {

namespace fs = std::filesystem;

using Fault = std::function<void(Workspace&)>;

// Without arguments the program works on frame 1, so it reads the labels of slice 0 and would
// write those of slice 1. These strings must stay above kFailures, which is built from them in
// order of definition.
const std::string kSlice = "data/old/scaled/stfl01alss1.tif";
const std::string kMap = "output2/maps/image0001.tif";
const std::string kSeeds = "output2/labels/image0000gdje.labels";
const std::string kResult = "output2/labels/image0001gdje.labels";

void none(Workspace& /*work*/) {}

Fault missing(const std::string& name) {
  // The lambda copies `name`, since it runs long after this call has returned.
  return [=](Workspace& work) { fs::remove_all(work.folder / name); };
}

Fault holding(const std::string& name, const std::string& bytes) {
  return [=](Workspace& work) { writeFile(work.folder / name, bytes); };
}

Fault cutShort(const std::string& name) {
  // Half of the labels file still holds 60 of the 120 values, which is why the table expects a
  // complaint about value 61.
  return [=](Workspace& work) {
    fs::resize_file(work.folder / name, fs::file_size(work.folder / name) / 2);
  };
}

/// Overwrites compressed pixels and leaves the header intact.
Fault scrambled(const std::string& name) {
  return [=](Workspace& work) {
    // Replaces bytes 10 to 17 by as many others, so the offsets stored in the TIFF still lead to
    // the right places.
    writeFile(work.folder / name, readFile(work.folder / name).replace(10, 8, 8, '\xff'));
  };
}

Fault sized(const std::string& name, int width, int height) {
  // Mat1b takes the rows first, hence the swapped arguments.
  return [=](Workspace& work) { cv::imwrite(work.folder / name, cv::Mat1b(height, width, 9)); };
}

Fault labelled(int label) {
  return [=](Workspace& work) { work.prepare(cv::Mat1b(4, 30, 9), cv::Mat1i(4, 30, label)); };
}

/// A slice `side` pixels square, of regions `block` pixels square.
void prepareBlocks(const Workspace& work, int side, int block) {
  // One element for each block, so `side` must be a multiple of `block`: 64 and 32 give 2x2 labels
  // from 0 to 3. Nearest-neighbour scaling then enlarges them without mixing labels.
  cv::Mat1i labels(side / block, side / block);
  std::iota(labels.begin(), labels.end(), 0);
  cv::resize(labels, labels, {side, side}, 0, 0, cv::INTER_NEAREST);
  work.prepare(cv::Mat1b(side, side, 9), labels);
}

void fullDisk(Workspace& work) {
  prepareBlocks(work, 64, 32);
  // The result holds 64 * 64 = 4096 labels, so its text exceeds 4000 bytes even with one digit for
  // each.
  work.before_start = [] { limitFileSize(4000); };
}

// Side 1024 with block 16 makes 4096 labels, and one int for each pixel and label takes 2^20 *
// 4096 * 4 bytes, the 16384 MiB of the message. Side 512 with block 2 makes 65536 labels, whose
// adjacency matrix alone takes 16 GiB. Unused when the table drops its entries under
// AddressSanitizer.
[[maybe_unused]] Fault shortOfMemory(int side, int block) {
  return [=](Workspace& work) {
    prepareBlocks(work, side, block);
    work.before_start = [] {
      // The shift is done in rlim_t because 2 << 30 does not fit in an int.
      constexpr rlimit kTwoGiB{rlim_t{2} << 30, rlim_t{2} << 30};
      setrlimit(RLIMIT_AS, &kTwoGiB);
    };
  };
}

struct Failure {
  Fault fault;
  std::vector<std::string> arguments;
  std::string err;      ///< A part of standard error.
  std::string out_end;  ///< How standard output ends.
};

// The first entry shows that an unknown option ends the run before a later -h, the third that the
// frame is judged before the dilation. Cut to 32 bits, 4294967297 would pass as 1 and -4294967291
// as 5, so both must be refused by range.
const Failure kFailures[] = {
    {none, {"-x", "-h"}, "-- 'x'", ""},
    {none, {"-d"}, "-- 'd'", ""},
    {none, {"0", "-d", "0"}, "", ":frame must be > 0\n"},
    {none, {"abc"}, "", ":frame must be > 0\n"},
    {none, {"-d", "-3"}, "", ":dilate must be > 0\n"},
    {none, {"4294967297"}, ":frame does not fit in 32 bits: 4294967297\n", ""},
    {none, {"-d", "-4294967291"}, ":dilate does not fit in 32 bits: -4294967291\n", ""},

    {none, {"123"}, ":can't read image: data/old/scaled/stfl123alss1.tif\n", ""},
    {missing(kMap), {}, ":can't read image: " + kMap, ""},
    {holding(kSlice, ""), {}, ":can't read image: " + kSlice, ""},
    {holding(kMap, "not a picture"), {}, ":can't read image: " + kMap, ""},
    {cutShort(kSlice), {}, ":can't read image: " + kSlice, ""},
    {scrambled(kSlice), {}, ":can't read image: " + kSlice + ": damaged pixel data\n", ""},
    {sized(kMap, 29, 9), {}, ":map " + kMap + " is 29x9, but the slice is 30x4\n", ""},
    {sized(kMap, 30, 3), {}, ":map " + kMap + " is 30x3, but the slice is 30x4\n", ""},
    {sized(kSlice, 1, 1), {}, ":slice " + kSlice + " is 1x1, but must be at least 2x2\n", ""},
    {sized(kSlice, 8, 1), {}, ":slice " + kSlice + " is 8x1", ""},
    {sized(kSlice, 1, 6), {}, ":slice " + kSlice + " is 1x6", ""},

    {missing(kSeeds), {}, ":can't open file: " + kSeeds + "\n", kSeeds + "\n"},
    {missing("output2/labels"), {}, ":can't open file: " + kSeeds + "\n", ""},
    {holding(kSeeds, ""), {}, kSeeds + ": value 1 of 120: the file ends too early\n", ""},
    {cutShort(kSeeds), {}, kSeeds + ": value 61 of 120: the file ends too early\n", ""},
    {holding(kSeeds, "0,1"), {}, kSeeds + ": value 1 of 120: \"0,1\" is not a decimal", ""},
    {labelled(7), {}, "", "-image size: \t30x4\nMust have > 1 label\n"},
    {labelled(-1), {}, "", "-image size: \t30x4\nMust have > 1 label\n"},

    {fullDisk, {}, ":can't write file: " + kResult + ": File too large\n", kResult + "\n"},
#ifndef __SANITIZE_ADDRESS__  // Its shadow memory does not fit under an address-space limit.
    {shortOfMemory(1024, 16),
     {},
     ":not enough memory: 1024x1024 pixels with 4096 labels need 16384 MiB\n",
     ""},
    {shortOfMemory(512, 2), {}, ":can't segment slice 1: ", "@adjacency\n"},
#endif
};

TEST(Failures, EndWithAMessageAndStatusOneAndChangeNoFile) {
  for (const auto& [fault, arguments, err, out_end] : kFailures) {
    SCOPED_TRACE(err + out_end);
    Workspace work;
    work.prepareTiny();
    // Gives the last check something to notice if a failing run empties or replaces the output
    // file.
    writeFile(work.folder / kResult, "an earlier result");
    fault(work);
    // Taken after the fault, whose own changes must not count.
    const auto files = work.folder.contents();

    const Outcome outcome = work.run(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, testing::HasSubstr(err));
    EXPECT_THAT(outcome.out, testing::EndsWith(out_end));
    // A sanitizer's report would end the run with status 1 too.
    EXPECT_THAT(outcome.err, testing::Not(testing::ContainsRegex("Sanitizer|runtime error")));
    EXPECT_TRUE(work.folder.contents() == files);
  }
}

}  // namespace
}  // namespace grainprop
