/*
 * Checks that the swap shortcut switched on by `assumeBoundaryCosts` changes the work but not the
 * result. The main test solves random problems with and without it and demands equal labellings
 * and energies; the generator makes them hard by mixing very high costs with forbidden labels.
 * Another test reads the trace to see that fewer sites take part in a move. The last two cover
 * state that must not go stale: costs edited in place and a swap that fails.
 */
#include <gmock/gmock.h>

#include "optimizer/problem.h"
#include "support/process.h"

namespace grainprop {
namespace {

constexpr int kForbidden = GC_MAX_ENERGYTERM;

/// Adds what strains the shortcut's bound: labels that may not meet, sites that start on a
/// forbidden label or allow none, and allowed costs that add up to more than a forbidden one.
Problem hardProblem(Dice& dice, int num_sites) {
  Problem problem = Problem::random(dice, num_sites);
  const int labels = problem.num_labels;
  if (dice.oneIn(2)) std::ranges::fill(problem.data, 0);
  problem.forbidSomeLabels(dice);
  // A third of the forbidden cost is still allowed, but four such sites add up to 13'333'332, more
  // than the 10'000'000 of one forbidden label.
  const int own_cost = dice.oneIn(6) ? kForbidden / 3 : 0;
  for (int site = 0; site < num_sites; ++site) {
    const int row = site * labels;
    if (!dice.oneIn(40)) problem.data[row + problem.start[site]] = own_cost;
    // Comes after the start label got its cost, so that this row really allows nothing.
    if (dice.oneIn(60)) std::fill_n(&problem.data[row], labels, kForbidden);
  }
  for (int a = 0; a < labels; ++a) {
    for (int b = 0; b < a; ++b) {
      const int cost = dice.oneIn(6) ? kForbidden / dice.between(1, 4) : dice.between(0, 3);
      // The table is symmetric with a zero diagonal but need not obey the triangle inequality.
      // Swaps can cut it all the same, as they only need V(a,a) + V(b,b) <= V(a,b) + V(b,a).
      problem.smooth[a * labels + b] = problem.smooth[b * labels + a] = cost;
    }
  }
  return problem;
}

TEST(SwapShortcut, ReachesTheSameLabellingAsFullMoves) {
  for (int seed = 0; seed < 4000; ++seed) {
    Dice dice(seed);
    const int width = dice.between(2, 6);
    const int height = dice.between(2, 6);
    const Problem problem = hardProblem(dice, width * height);
    // A single cycle also exposes differences that a run to convergence might even out.
    const int cycles = dice.oneIn(2) ? 1 : -1;

    // Builds a new optimizer on each call, so the two runs share no state. Even seeds use a grid
    // in place of the random pairs of the problem.
    const auto solve = [&](bool shortcut) {
      std::unique_ptr<GCMinimizer> gc = problem.optimizer();
      if (seed % 2 == 0) {
        gc = std::make_unique<GCMinimizerGridGraph>(width, height, problem.num_labels);
        gc->setDataCost(problem.data.data());
        gc->setSmoothCost(problem.smooth.data());
        setLabeling(*gc, problem.start);
      }
      if (shortcut) gc->assumeBoundaryCosts();
      const long long energy = gc->swap(cycles);
      return std::tuple(labelingOf(*gc), energy, gc->giveDataEnergy());
    };
    ASSERT_EQ(solve(true), solve(false)) << "seed " << seed << ", width " << width << "\n"
                                         << problem;
  }
}

TEST(SwapShortcut, VisitsOnlyTheBandsEvenIfAnotherLabelIsInTrouble) {
  // Three stripes. The labels 0 and 1 both allow two columns; site kWidth - 1 allows nothing.
  constexpr int kWidth = 30;
  constexpr int kHeight = 4;
  GCMinimizerGridGraph gc(kWidth, kHeight, 3);
  for (int site = 0; site < kWidth * kHeight; ++site) {
    const int x = site % kWidth;
    gc.setLabel(site, x / 10);
    gc.setDataCost(site, 0, x <= 10 ? 0 : kForbidden);
    gc.setDataCost(site, 1, x >= 9 && x < 20 ? 0 : kForbidden);
    gc.setDataCost(site, 2, x >= 20 && site != kWidth - 1 ? 0 : kForbidden);
  }
  gc.assumeBoundaryCosts();
  gc.setTraceLevel(2);

  const std::string trace = printedBy([&] { gc.swap(1); });
  // Labels 0 and 1 are both allowed only in columns 9 and 10, which makes 2 * 4 = 8 sites.
  EXPECT_THAT(trace, testing::ContainsRegex("swap\\(0,1\\):[^\n]* 8 vars"));
  // These labels share no column, but site 29 starts on label 2, which it forbids. The move
  // therefore takes in both stripes, 2 * 40 sites.
  EXPECT_THAT(trace, testing::ContainsRegex("swap\\(0,2\\):[^\n]* 80 vars"));
}

TEST(SwapShortcut, SeesAnArrayThatWasChangedInPlaceAfterAQuery) {
  for (const bool shortcut : {false, true}) {
    int data[] = {0, 5, 0, 5, 0, 5, 0, 5};
    GCMinimizerGridGraph gc(2, 2, 2);
    gc.setDataCost(data);
    if (shortcut) gc.assumeBoundaryCosts();
    EXPECT_EQ(gc.giveDataEnergy(), 0);

    data[0] = 9;
    // Site 0 now pays 9 for label 0. Label 1 costs 5 plus 1 for each of its two neighbours, so 7
    // wins. Costs remembered from the query above would leave the site where it was.
    EXPECT_EQ(gc.swap(1), 7);
    EXPECT_THAT(labelingOf(gc), testing::ElementsAre(1, 0, 0, 0));
  }
}

TEST(SwapShortcut, DoesNotOutliveARefusedSwap) {
  GCMinimizerGridGraph gc(2, 2, 2);
  gc.setDataCost(0, 0, 9);
  gc.setLabelCost(1);
  gc.assumeBoundaryCosts();
  // Any error will do here, as the message is not compared.
  EXPECT_NE(errorOf([&] { gc.swap(); }), "");
  // With label 1 everywhere the data costs vanish and only one label cost of 1 is left. The
  // expansion has to reach this as if the swap had never been tried.
  EXPECT_EQ(gc.expansion(), 1);
}

}  // namespace
}  // namespace grainprop
