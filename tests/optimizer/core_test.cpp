/*
 * Checks the optimizer's argument errors, assertions, status lines and order of moves. The order
 * is read from the trace: traceOf captures the printed lines and blanks out the times, and movesIn
 * reduces them to one character per expansion.
 */
#include <cstdlib>
#include <sstream>

#include <gmock/gmock.h>

#include "optimizer/problem.h"
#include "support/process.h"

namespace grainprop {
namespace {

/// The status lines that `run` prints, with T for each time.
std::string traceOf(GCMinimizer& gc, int level, const std::function<void()>& run) {
  gc.setTraceLevel(level);
  std::string trace = printedBy(run);
  for (std::size_t end = trace.find(" ms"); end != std::string::npos;) {
    // Steps back over the digits and dots to the start of the number before " ms".
    const std::size_t begin = trace.find_last_not_of("0123456789.", end - 1) + 1;
    trace.replace(begin, end - begin, "T");
    // After the replacement, " ms" starts right behind the T at `begin`, so the search resumes one
    // character further on. Otherwise it would find the same place for ever.
    end = trace.find(" ms", begin + 2);
  }
  return trace;
}

/// The label of each expansion move in `trace`, and a blank for the end of each cycle.
std::string movesIn(const std::string& trace) {
  const std::string move = "gc>>   after expansion(";
  std::string moves;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    // Takes a single character, so callers must keep to labels 0 to 9.
    if (line.starts_with(move)) moves += line[move.size()];
    if (line.starts_with("gc>> after cycle")) moves += ' ';
  }
  return moves;
}

TEST(Core, BadArgumentsAreRefused) {
  GCMinimizerGridGraph gc(2, 2, 2);
  const int order[] = {1, 2, 0};
  // 65537 * 65537 is 2^32 + 131073, which would wrap to a harmless-looking 131073 in 32 bits. The
  // 70000 case breaks both rules and shows that labels are checked first.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] { GCMinimizerGridGraph(0, 1, 1); }, "Number of labels must be >= 2"},
      {[] { GCMinimizerGridGraph(70000, 70000, 1); }, "Number of labels must be >= 2"},
      {[] { GCMinimizerGeneralGraph(0, 2); }, "Number of sites must be >= 1"},
      {[] { GCMinimizerGridGraph(65537, 65537, 2); }, "Number of sites must fit in 32 bits"},
      {[&] { gc.setLabelOrder(order, 3); }, "setLabelOrder receieved too many labels"},
      {[&] { gc.setLabelOrder(order, 2); }, "Invalid label id in setLabelOrder"},
      {[&] { gc.setLabelOrder(order, -1); }, "setLabelOrder received a negative number of labels"},
  };
  for (const auto& [action, message] : cases) EXPECT_EQ(errorOf(action), message);
}

TEST(Core, PreconditionsHoldInEveryBuild) {
  GCMinimizerGridGraph gc(2, 2, 2);
  // One more than the four sites, so the refused count would still fit the array.
  int labels[5];
  EXPECT_DEATH(gc.setLabel(0, 2), "label < m_num_labels");
  EXPECT_DEATH(gc.whatLabel(0, 5, labels), "count <= m_num_sites");
  EXPECT_DEATH(gc.alpha_beta_swap(-1, 0), "alpha_label >= 0");
  EXPECT_DEATH(GCMinimizerGridGraph(1, 5, 2), "width > 1");
}

TEST(Core, ReportEndsTheProcessAsAFailure) {
  const Outcome outcome = outcomeOf([] { GCException("Trouble.").Report(); });
  EXPECT_EQ(outcome.out, "\nTrouble.\n");
  EXPECT_EQ(outcome.status, 1);
}

TEST(Core, StatusLinesFollowTheTraceLevel) {
  GCMinimizerGridGraph gc(2, 2, 2);
  // All sites start with label 0, so the data cost is 1 + 5 + 1 + 5 = 12. After the swap each site
  // has its cheap label: 4 for data, plus 2 for the two horizontal pairs that now differ.
  gc.setDataCost([](int site, int label) { return label == site % 2 ? 1 : 5; });
  EXPECT_EQ(traceOf(gc, 2, [&] { gc.swap(1); }),
            "gc>> starting alpha/beta-swap\n"
            "gc>> initial energy: \tE=12 (E=12+0+0)\n"
            "gc>>   after swap(0,1): \tE=6 (E=4+2+0);\t 4 vars; \t(1 of 1);\t T ms\n"
            "gc>> after cycle  1: \tE=6 (E=4+2+0); \t1 swaps(s);\n");
  // Both labels are in use, which adds 2 to the energy of 6.
  gc.setLabelCost(1);
  EXPECT_EQ(traceOf(gc, 1, [&] { gc.expansion(9); }),
            "gc>> starting alpha-expansion w/ standard cycles\n"
            "gc>> initial energy: \tE=8 (E=4+2+2)\n"
            "gc>> after cycle  1: \tE=8 (E=4+2+2); \t2 expansions(s); \tT ms\n");
  EXPECT_EQ(traceOf(gc, 2, [&] { gc.alpha_expansion(1); }),
            "gc>>   after expansion(1): \tE=8 (E=4+2+2);\t 2 vars;\t T ms\n");
  EXPECT_EQ(traceOf(gc, 0, [&] { gc.expansion(); }), "");
}

TEST(Core, AdaptiveCyclesReturnToTheLabelsThatSucceeded) {
  const auto movesWhenSitesPrefer = [](int first, int second) {
    GCMinimizerGridGraph gc(2, 2, 4);
    for (int entry = 0; entry < 16; ++entry) {
      const int site = entry / 4;
      const int label = entry % 4;
      // A wrong label costs 9, more than the smoothness cost can save, so each site ends with the
      // label it prefers.
      gc.setDataCost(site, label, label == (site < 2 ? first : second) ? 0 : 9);
    }
    return movesIn(traceOf(gc, 2, [&] { gc.expansion(); }));
  };
  EXPECT_EQ(movesWhenSitesPrefer(1, 3), "0312 3021 ");
  // Only label 3 lowers the energy in the first cycle, so the second tries it alone. The third
  // tries the other three, and as none helps, the run ends.
  EXPECT_EQ(movesWhenSitesPrefer(3, 3), "0312 3 201 ");
}

TEST(Core, RandomOrderShufflesWithRand) {
  const auto movesAfterSeeding = [](unsigned seed) {
    GCMinimizerGridGraph gc(2, 2, 9);
    gc.setLabelOrder(true);
    // Seeded right before the iteration, since the shuffle draws from rand.
    std::srand(seed);
    return movesIn(traceOf(gc, 2, [&] { gc.oneExpansionIteration(); }));
  };
  // A single iteration prints no cycle line, so the string holds the nine labels and no blank.
  EXPECT_THAT(movesAfterSeeding(1), testing::UnorderedElementsAreArray(std::string("012345678")));
  EXPECT_EQ(movesAfterSeeding(1), movesAfterSeeding(1));
  EXPECT_NE(movesAfterSeeding(1), movesAfterSeeding(2));
}

}  // namespace
}  // namespace grainprop
