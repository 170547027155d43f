/*
 * Checks the swap and expansion moves of the optimizer against answers found by brute force. For a
 * random problem, the helpers build two extreme labellings and try all ways to mix them site by
 * site; the tests then make the same move on the optimizer and compare labelling and energy. Both
 * sides must break ties alike, or a correct move would be reported as wrong. The later tests use
 * small graphs made by hand to pin down the order of cycles and cost queries, and which terms are
 * refused.
 */
#include <climits>

#include <gmock/gmock.h>

#include "optimizer/problem.h"

namespace grainprop {
namespace {

using testing::ElementsAre;

/// The best labelling in which every site has its label of `first` or of `second`, and the latter
/// only where every best one does.
Labeling bestMixture(const Problem& problem, const Labeling& first, const Labeling& second) {
  // Bit i of the mask picks `second` for site i, so mask 0 gives `first` itself. Where the two
  // labellings agree, the bit has no effect, both its values tie and `always_one` gets a 0.
  const auto mixture = [&](unsigned bits) {
    Labeling labeling = first;
    for (std::size_t site = 0; site < labeling.size(); ++site) {
      if (bit(bits, site)) labeling[site] = second[site];
    }
    return labeling;
  };
  const auto energyOf = [&](unsigned bits) { return problem.energyOf(mixture(bits)); };
  // The bits that all best masks share form a best mask themselves only if the energy is
  // submodular, because its minimisers are then closed under intersection. With other costs the
  // result could be worse than the optimum.
  return mixture(searchAll(problem.numSites(), energyOf).always_one);
}

// Sites with a third label are equal in both copies and so cannot change. Ties go to alpha, which
// is passed as `first`, and alpha == beta gives the labelling back unchanged.
Labeling swapped(const Problem& problem, const Labeling& labeling, int alpha, int beta) {
  Labeling all_alpha = labeling;
  Labeling all_beta = labeling;
  std::ranges::replace(all_alpha, beta, alpha);
  std::ranges::replace(all_beta, alpha, beta);
  return bestMixture(problem, all_alpha, all_beta);
}

Labeling expanded(const Problem& problem, const Labeling& labeling, int alpha) {
  Labeling all_alpha = labeling;
  for (int site = 0; site < problem.numSites(); ++site) {
    // With sparse costs a site that forbids alpha keeps its old label in both copies, so no mask
    // can move it. With dense costs GC_MAX_ENERGYTERM is just a high cost, and the search may
    // still choose it.
    if (!problem.sparse || problem.dataCost(site, alpha) < GC_MAX_ENERGYTERM)
      all_alpha[site] = alpha;
  }
  const Labeling best = bestMixture(problem, all_alpha, labeling);
  // Ties inside the mixture favour alpha, so `best` can differ from `labeling` at equal energy.
  // Only a strictly lower energy counts as a move.
  return problem.energyOf(best) < problem.energyOf(labeling) ? best : labeling;
}

/// Runs `check` on problems with dense, sparse and no data costs, half of them with an asymmetric
/// V, and prints the first that fails.
void forRandomProblems(bool label_costs,
                       const std::function<void(const Problem&, GCMinimizer&, Dice&)>& check) {
  for (int seed = 0; seed < 600 && !testing::Test::HasFailure(); ++seed) {
    Dice dice(seed);
    Problem problem = Problem::random(dice, dice.between(2, 7));
    // The seed modulo 3 picks dense, sparse or no data costs and modulo 2 the skew, so all six
    // combinations take turns. Seed 5, for example, has no data costs and an asymmetric V.
    problem.sparse = seed % 3 == 1;
    if (seed % 3 == 2) problem.data.clear();
    if (problem.sparse || dice.oneIn(4)) problem.forbidSomeLabels(dice);
    if (label_costs && dice.oneIn(2)) problem.addLabelCosts(dice);
    if (seed % 2 == 1) problem.skewSmoothCosts(dice);
    SCOPED_TRACE(problem);
    // The temporary optimizer lives until `check` returns, and `problem` outlives it, as
    // `optimizer` requires.
    check(problem, *problem.optimizer(), dice);
  }
}

TEST(Swap, MovesMatchExhaustiveSearch) {
  forRandomProblems(false, [](const Problem& problem, GCMinimizer& gc, Dice& dice) {
    const auto anyLabel = [&] { return dice.between(0, problem.num_labels - 1); };
    for (int move = 0; move < 6; ++move) {
      // Other ways to change the labelling must not get lost between two swaps.
      if (dice.oneIn(4)) gc.setLabel(0, anyLabel());
      if (dice.oneIn(4)) gc.alpha_expansion(anyLabel());

      const int alpha = anyLabel();
      const int beta = anyLabel();
      const Labeling expected = swapped(problem, labelingOf(gc), alpha, beta);
      gc.alpha_beta_swap(alpha, beta);
      EXPECT_EQ(labelingOf(gc), expected);
      EXPECT_EQ(gc.compute_energy(), problem.energyOf(expected));
    }
  });
}

TEST(Swap, CyclesVisitThePairsInOrderWhileTheEnergyFalls) {
  forRandomProblems(false, [](const Problem& problem, GCMinimizer& gc, Dice& dice) {
    const int limit = dice.between(-2, 2);
    Labeling expected = problem.start;
    long long previous = LLONG_MAX;
    // A limit of -1 means no limit, while 0 and -2 allow no cycle at all. Starting from LLONG_MAX
    // lets the first cycle pass the test for a falling energy.
    for (int cycle = 0; (limit == -1 || cycle < limit) && problem.energyOf(expected) < previous;
         ++cycle) {
      previous = problem.energyOf(expected);
      for (int alpha = 0; alpha < problem.num_labels; ++alpha) {
        // Alpha rises while beta falls: three labels give the pairs (0,2), (0,1), (1,2). Each move
        // starts from the result of the one before, so another order could end in another
        // labelling.
        for (int beta = problem.num_labels - 1; beta > alpha; --beta) {
          expected = swapped(problem, expected, alpha, beta);
        }
      }
    }
    EXPECT_EQ(gc.swap(limit), problem.energyOf(expected));
    EXPECT_EQ(labelingOf(gc), expected);
  });
}

TEST(Expansion, MovesMatchExhaustiveSearch) {
  forRandomProblems(true, [](const Problem& problem, GCMinimizer& gc, Dice& dice) {
    for (int move = 0; move < 6; ++move) {
      const int alpha = dice.between(0, problem.num_labels - 1);
      const Labeling before = labelingOf(gc);
      const Labeling expected = expanded(problem, before, alpha);
      // The return value must tell whether the labelling changed, so a tie that leaves it alone
      // has to give false.
      EXPECT_EQ(gc.alpha_expansion(alpha), expected != before);
      EXPECT_EQ(labelingOf(gc), expected);
      EXPECT_EQ(gc.compute_energy(), problem.energyOf(expected));
    }
  });
}

TEST(Expansion, StandardCyclesVisitTheLabelsInOrder) {
  forRandomProblems(true, [](const Problem& problem, GCMinimizer& gc, Dice& dice) {
    const int limit = dice.between(0, 3);
    Labeling expected = problem.start;
    // A limit of 2 with three labels expands 0, 1, 2, 0, 1, 2. Cycles that can no longer improve
    // anything leave `expected` as it is, so no early stop is needed.
    for (int move = 0; move < limit * problem.num_labels; ++move) {
      expected = expanded(problem, expected, move % problem.num_labels);
    }
    EXPECT_EQ(gc.expansion(limit), problem.energyOf(expected));
    EXPECT_EQ(labelingOf(gc), expected);
  });
}

TEST(Expansion, AdaptiveCyclesLowerTheEnergyAtLeastOnceIfAnyMoveCan) {
  forRandomProblems(true, [](const Problem& problem, GCMinimizer& gc, Dice& dice) {
    gc.setLabelOrder(dice.oneIn(2));
    bool improvable = false;
    for (int alpha = 0; alpha < problem.num_labels; ++alpha) {
      improvable |= expanded(problem, problem.start, alpha) != problem.start;
    }
    const long long energy = gc.expansion();
    EXPECT_EQ(energy, problem.energyOf(labelingOf(gc)));
    // The final labelling is not predicted here, only whether the energy falls. If no single
    // expansion improves the start, no sequence can, because its first improving move would have
    // to begin there.
    EXPECT_EQ(energy < problem.energyOf(problem.start), improvable);
  });
}

TEST(Expansion, AdaptiveCyclesEndWithAnAsymmetricV) {
  const int data[] = {1, 0, 0, 1};
  GCMinimizerGeneralGraph gc(2, 2);
  gc.setNeighbors(0, 1, 1);
  gc.setDataCost(data);
  // Only V(1,0) is 2, while V(0,1) stays 0. The label of the higher site comes first, so the
  // labelling (1, 0) pays V(0,1) = 0 and costs nothing in all. Reading V the other way round would
  // charge 2.
  gc.setSmoothCost(1, 0, 2);
  // Single moves first, so that a fault shows as a failure and not as a hang.
  ASSERT_TRUE(gc.alpha_expansion(1));
  ASSERT_EQ(gc.compute_energy(), 0);
  ASSERT_FALSE(gc.alpha_expansion(0));
  ASSERT_FALSE(gc.alpha_expansion(1));

  setLabeling(gc, {0, 0});
  EXPECT_EQ(gc.expansion(-1), 0);
  EXPECT_THAT(labelingOf(gc), ElementsAre(1, 0));
}

TEST(Moves, CyclesSkipTheLabelsThatTheOrderLeavesOut) {
  const std::function<long long(GCMinimizer&)> cycles[] = {
      [](GCMinimizer& gc) { return gc.swap(); },
      [](GCMinimizer& gc) { return gc.expansion(); },
      [](GCMinimizer& gc) { return gc.expansion(5); },
  };
  for (const auto& run : cycles) {
    GCMinimizerGridGraph gc(2, 2, 4);
    // Label 3 would be free, but the order below names only 2 and 0. The best that is left is
    // label 2 on all four sites, at 1 each, hence the energy of 4.
    gc.setDataCost([](int /*site*/, int label) { return 3 - label; });
    const int order[] = {2, 0};
    gc.setLabelOrder(order, 2);
    EXPECT_EQ(run(gc), 4);
    EXPECT_THAT(labelingOf(gc), testing::Each(2));
  }
}

TEST(Moves, AskForCostsInAFixedOrder) {
  struct Log : GCMinimizer::DataCostFunctor, GCMinimizer::SmoothCostFunctor {
    int compute(int site, int label) override { return note({site, label}); }
    int compute(int s1, int s2, int l1, int l2) override { return note({s1, s2, l1, l2}); }
    // Writes the arguments as digits without separators, so "1012" means sites 1 and 0 with labels
    // 1 and 2. This is readable only while each number has one digit.
    int note(std::initializer_list<int> arguments) {
      for (const int argument : arguments) text += std::to_string(argument);
      text += ' ';
      return 0;
    }
    std::string text;
  } log;
  GCMinimizerGeneralGraph gc(3, 3);
  gc.setNeighbors(0, 1);
  gc.setNeighbors(1, 2);
  gc.setDataCostFunctor(&log);
  gc.setSmoothCostFunctor(&log);
  setLabeling(gc, {0, 1, 2});

  gc.alpha_expansion(2);
  // First come the costs of the present labels, then that of label 2 for sites 0 and 1, which do
  // not have it yet. The pair 1-0 needs all four combinations, the pair 2-1 only two, since site 2
  // is fixed.
  EXPECT_EQ(std::exchange(log.text, ""), "00 11 22 02 12 1010 1012 1020 1022 2121 2122 ");
  gc.alpha_beta_swap(0, 1);
  EXPECT_EQ(std::exchange(log.text, ""), "01 00 11 10 1011 1010 1001 1000 2121 2120 ");
  gc.compute_energy();
  // All costs are 0, so the swap was a tie and moved site 1 to label 0. That is why "10" is asked
  // for here and not "11".
  EXPECT_EQ(log.text, "00 10 22 1000 2120 ");
}

TEST(Moves, RefuseTermsThatTheyCannotCut) {
  constexpr int kMax = GC_MAX_ENERGYTERM;
  const std::string tail = " was larger than GC_MAX_ENERGYTERM; danger of integer overflow.";
  const std::string smooth_error = "Smooth cost term" + tail;
  const std::string weight_error = "Smoothness weight" + tail;
  const std::string metric_error =
      "Non-submodular expansion term detected; smooth costs must be a metric for expansion";
  // The limit itself is accepted and one more is refused, except that a swap takes the data cost
  // above it. With weight 215 both factors are allowed, but 215 * 10'000'000 exceeds the largest
  // 32-bit int. In the last row, equal labels cost 2 + 2 and different ones 1 + 1, which no cut
  // can represent.
  const struct {
    int data, equal, different, weight;
    std::string of_swap, of_expansion;
  } cases[] = {
      {kMax, 0, kMax, 1, "", ""},
      {0, 0, 1, kMax, "", ""},
      {kMax + 1, 0, 1, 1, "", "Data cost term" + tail},
      {0, 0, kMax + 1, 1, smooth_error, smooth_error},
      {0, 0, 1, kMax + 1, weight_error, weight_error},
      {0, 0, kMax, 215, smooth_error, smooth_error},
      {0, 2, 1, 1, metric_error, metric_error},
  };
  for (const auto& c : cases) {
    Problem problem;
    problem.num_labels = 2;
    problem.start = {0, 0};
    problem.data = {0, c.data, 0, 0};
    problem.smooth = {c.equal, c.different, c.different, c.equal};
    problem.pairs = {{0, 1, c.weight}};
    // Each call builds its own optimizer, so what the swap does cannot affect the expansion.
    EXPECT_EQ(errorOf([&] { problem.optimizer()->swap(); }), c.of_swap) << problem;
    EXPECT_EQ(errorOf([&] { problem.optimizer()->expansion(); }), c.of_expansion) << problem;
  }
}

TEST(Moves, TermsThatFitOneByOneMaySumBeyondThirtyTwoBits) {
  GCMinimizerGeneralGraph gc(3, 3);
  gc.setNeighbors(0, 1, 200);
  gc.setNeighbors(0, 2, 200);
  gc.setSmoothCost(0, 2, GC_MAX_ENERGYTERM);
  gc.setSmoothCost(2, 0, GC_MAX_ENERGYTERM);
  setLabeling(gc, {0, 2, 2});
  EXPECT_EQ(gc.giveSmoothEnergy(), 4'000'000'000);
  // Each pair costs 200 * 10'000'000, which fits into 32 bits, but site 0 pays for two. A 32-bit
  // sum would wrap to a negative number, and label 0 would look cheaper than label 1.
  gc.alpha_beta_swap(0, 1);
  EXPECT_THAT(labelingOf(gc), ElementsAre(1, 2, 2));
}

}  // namespace
}  // namespace grainprop
