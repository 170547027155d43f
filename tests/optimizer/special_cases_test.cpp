/*
 * Tests problems without neighbouring sites, which the optimizer can solve directly instead of by
 * moves. A helper builds problems with no pairs, and the tests run them with zero cycles, so that
 * a changed labelling must come from the direct solution. Expected labellings are worked out by
 * hand or, for random problems, checked by comparing dense with sparse costs. The last test
 * requires a refused problem to keep its labelling.
 */
#include <gmock/gmock.h>

#include "optimizer/problem.h"

namespace grainprop {
namespace {

constexpr int kMax = GC_MAX_ENERGYTERM;

Problem withoutNeighbours(int num_labels, const Labeling& start, const std::vector<int>& data,
                          const std::vector<Problem::Subset>& subsets) {
  Problem problem;
  problem.num_labels = num_labels;
  problem.start = start;
  problem.data = data;
  // Zero costs for all label pairs, because `optimizer` hands over this table even when there are
  // no pairs.
  problem.smooth.resize(std::size_t{1} * num_labels * num_labels);
  problem.subsets = subsets;
  return problem;
}

TEST(SpecialCases, ProblemsWithoutNeighboursAreSolvedWithoutACycle) {
  const std::vector<Problem::Subset> one_each = {{{0}, 1}, {{1}, 1}, {{2}, 1}};
  // In the first greedy case label 0 alone costs 0 + 5 + 5 + 1 = 11, adding label 1 gives 7 and
  // adding label 2 gives 3. In the break-even case both {0} and {0, 1} cost 2, so label 1 stays
  // out. In the case after it, label 0 serves no site once 1 and 2 are in, so the total is 2 and
  // not 3.
  const struct {
    const char* what;
    Problem problem;
    Labeling expected;
  } cases[] = {
      {"no costs", withoutNeighbours(3, {2, 1}, {}, {}), {2, 1}},
      {"data costs: the lowest of the cheapest",
       withoutNeighbours(3, {0, 0}, {5, 3, 3, kMax + 1, kMax + 1, kMax}, {}),
       {1, 2}},
      {"label costs: the lowest of the cheapest",
       withoutNeighbours(3, {0, 2}, {}, {{{0}, 4}, {{0, 1, 2}, 3}}),
       {1, 1}},
      {"label costs that are all very high",
       withoutNeighbours(2, {0, 0}, {}, {{{0, 1}, kMax}, {{1, 0}, kMax}, {{0}, 2}, {{1}, 1}}),
       {1, 1}},
      {"greedy: adds labels while they pay",
       withoutNeighbours(3, {0, 0, 0}, {0, 5, 5, 5, 0, 5, 5, 5, 0}, one_each),
       {0, 1, 2}},
      {"greedy: adds no label that only breaks even",
       withoutNeighbours(3, {2, 2}, {0, 9, 9, 1, 0, 9}, one_each),
       {0, 0}},
      {"greedy: the first label loses all its sites and is no longer charged",
       withoutNeighbours(3, {0, 0}, {4, 0, 9, 4, 9, 0}, one_each),
       {1, 2}},
      {"greedy: keeps a labelling that is as good",
       withoutNeighbours(3, {1, 1}, {0, 0, 9, 0, 0, 9}, one_each),
       {1, 1}},
  };
  for (const auto& [what, problem, expected] : cases) {
    SCOPED_TRACE(what);
    const auto gc = problem.optimizer();
    // Zero cycles allow no moves, so only the direct solution can reach the expected labelling.
    EXPECT_EQ(gc->swap(0), problem.energyOf(expected));
    EXPECT_EQ(labelingOf(*gc), expected);
    EXPECT_EQ(gc->compute_energy(), problem.energyOf(expected));
  }
}

TEST(SpecialCases, DataCostsWithACostOfSeveralLabelsAreLeftToTheMoves) {
  const Problem problem = withoutNeighbours(3, {0, 0}, {5, 0, 9, 5, 9, 0}, {{{1, 2}, 1}});
  // The subset holds two labels, so nothing is solved directly and the start keeps its cost of 5 +
  // 5.
  EXPECT_EQ(problem.optimizer()->expansion(0), 10);
  // One cycle gives site 0 label 1, for 0 + 5 + 1 = 6, and then site 1 label 2. The subset is
  // already paid for, so the total is 1.
  EXPECT_EQ(problem.optimizer()->expansion(1), 1);
}

TEST(SpecialCases, GreedyTreatsSparseCostsLikeDenseOnesAndReportsTheTrueEnergy) {
  for (int seed = 0; seed < 500; ++seed) {
    Dice dice(seed);
    Problem problem = Problem::random(dice, dice.between(2, 6));
    problem.pairs.clear();
    problem.forbidSomeLabels(dice);
    for (int label = 0; label < problem.num_labels; ++label) {
      problem.subsets.push_back({{label}, dice.between(1, 3)});
    }
    const auto dense = problem.optimizer();
    // Both optimizers get the same costs and differ only in how these are passed. `energyOf`
    // ignores the flag, so it stays the reference for both.
    problem.sparse = true;
    const auto sparse = problem.optimizer();

    const long long energy = dense->expansion();
    ASSERT_EQ(energy, problem.energyOf(labelingOf(*dense))) << problem;
    ASSERT_LE(energy, problem.energyOf(problem.start)) << problem;
    // A site may have all its labels forbidden. Its sparse lists then have no entry for it, yet
    // the energy must count GC_MAX_ENERGYTERM as the dense one does.
    ASSERT_EQ(sparse->expansion(), energy) << problem;
    ASSERT_EQ(labelingOf(*sparse), labelingOf(*dense)) << problem;
  }
}

TEST(SpecialCases, AnErrorLeavesTheLabelling) {
  // One run has no label costs and the other has one, so the error is checked with and without
  // them.
  for (const std::vector<Problem::Subset>& subsets : {std::vector<Problem::Subset>{}, {{{0}, 1}}}) {
    // Site 1 has no label within the limit, which causes the error. Site 0 would prefer label 0,
    // so a labelling written before the error was found would show as {0, 1}.
    const Problem problem = withoutNeighbours(2, {1, 1}, {0, 1, kMax + 1, kMax + 1}, subsets);
    const auto gc = problem.optimizer();
    EXPECT_EQ(errorOf([&] { gc->expansion(); }),
              "Data cost was larger than GC_MAX_ENERGYTERM; danger of integer overflow.");
    EXPECT_EQ(labelingOf(*gc), problem.start);
    EXPECT_EQ(gc->compute_energy(), problem.energyOf(problem.start));
  }
}

}  // namespace
}  // namespace grainprop
