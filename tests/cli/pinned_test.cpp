/// Pins what a run produces. docs/architecture.md says what to do when a change is meant.
#include <algorithm>

#include <gmock/gmock.h>

#include "cli/pinned_stack.h"
#include "pipeline/grainprop.h"

namespace grainprop {
namespace {

/// Describes the first pixel that differs; empty if none does.
std::string firstDifference(const cv::Mat1i& labels, const cv::Mat1i& expected) {
  const auto [is, should] =
      std::mismatch(labels.begin(), labels.end(), expected.begin(), expected.end());
  if (is == labels.end()) return "";
  return cv::format("pixel x=%d y=%d is %d, not %d", is.pos().x, is.pos().y, *is, *should);
}

/// Describes the first line that differs; empty if none does.
std::string firstDifference(const std::string& text, const std::string& expected) {
  if (text == expected) return "";
  const std::string same(text.begin(), std::ranges::mismatch(text, expected).in1);
  const std::size_t begin = same.rfind('\n') + 1;  // 0 in the first line.
  const auto lineOf = [&](const std::string& all) {
    return testing::PrintToString(all.substr(begin, all.find('\n', begin) - begin));
  };
  return "line " + std::to_string(std::ranges::count(same, '\n') + 1) + " is " + lineOf(text) +
         ", not " + lineOf(expected);
}

TEST(PinnedStacks, GiveTheRecordedLabelsAndOutput) {
  for (const PinnedStack& stack : kPinnedStacks) {
    for (int n = 1; n <= PinnedStack::kSlices; ++n) {
      SCOPED_TRACE(cv::format("slice %d of %s", n, stack.name));
      const auto [outcome, labels] = stack.run(n);
      ASSERT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_EQ(firstDifference(labels, stack.labels(n)), "");
      EXPECT_EQ(firstDifference(outcome.out, readFile(stack.output(n))), "");
    }
  }
}

TEST(PinnedStacks, GiveEveryCorrectionStageSomethingToChange) {
  for (const PinnedStack& stack : kPinnedStacks) {
    cv::Mat unchanged;  // What the clean-up alone would make of the result of the stage before.
    for (const std::string stages : {"g", "gd", "gdj", "gdje"}) {
      SCOPED_TRACE(stages + " on slice 1 of " + stack.name);
      const PinnedStack::Result result = stack.run(1, stages);
      ASSERT_EQ(result.outcome.status, 0) << result.outcome.err;
      EXPECT_TRUE(unchanged.empty() || !cmpMat(result.labels, unchanged));
      printedBy([&] { unchanged = regionClean(result.labels); });
    }
  }
}

}  // namespace
}  // namespace grainprop
