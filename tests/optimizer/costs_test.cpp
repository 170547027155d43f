/*
 * Checks that the ways to give the optimizer its data, smoothness and label costs agree with each
 * other, replace each other correctly and refuse bad input. Random problems are solved through
 * several forms and compared, while small grids have energies that can be added up by hand. The
 * problem under test is kept in `current`, which must be set before a form is installed or used.
 */
#include <sys/mman.h>

#include <gmock/gmock.h>

#include "optimizer/problem.h"

namespace grainprop {
namespace {

using SparseList = std::vector<GCMinimizer::SparseDataCost>;

Problem current;  // For the cost functions that take no extra data.

int dataOf(int site, int label, void* problem) {
  return static_cast<const Problem*>(problem)->dataCost(site, label);
}

// The cost depends on the two labels alone, so the sites are ignored.
int smoothOf(int /*site1*/, int /*site2*/, int label1, int label2, void* problem) {
  return static_cast<const Problem*>(problem)->smoothCost(label1, label2);
}

// One object serves as both functors; the number of arguments tells the two compute methods apart.
struct Functor : GCMinimizer::DataCostFunctor, GCMinimizer::SmoothCostFunctor {
  int compute(int site, int label) override { return current.dataCost(site, label); }
  int compute(int s1, int s2, int l1, int l2) override {
    return smoothOf(s1, s2, l1, l2, &current);
  }
};

// Writes every entry, and both orders of each label pair, since the optimizer does not mirror the
// smoothness table.
void setEntryByEntry(GCMinimizer& gc) {
  for (int label = 0; label < current.num_labels; ++label) {
    for (int site = 0; site < current.numSites(); ++site) {
      gc.setDataCost(site, label, current.dataCost(site, label));
    }
    for (int other = 0; other < current.num_labels; ++other) {
      gc.setSmoothCost(label, other, current.smoothCost(label, other));
    }
  }
}

TEST(Costs, EveryFormLeadsToTheSameResult) {
  Functor functor;
  const std::function<void(GCMinimizer&)> forms[] = {
      [](GCMinimizer& gc) {
        gc.setDataCost([](int site, int label) { return current.dataCost(site, label); });
        gc.setSmoothCost([](int, int, int a, int b) { return current.smoothCost(a, b); });
      },
      [](GCMinimizer& gc) {
        gc.setDataCost(dataOf, &current);
        gc.setSmoothCost(smoothOf, &current);
      },
      [&](GCMinimizer& gc) {
        gc.setDataCostFunctor(&functor);
        gc.setSmoothCostFunctor(&functor);
      },
      setEntryByEntry,
  };
  const auto solve = [](GCMinimizer& gc) {
    // Swap moves refuse label costs, so for such problems a fixed 0 stands in for their result.
    const long long after_swap = current.subsets.empty() ? gc.swap(1) : 0;
    const long long after_expansion = gc.expansion();
    return std::tuple(after_swap, after_expansion, labelingOf(gc));
  };

  // The seed alone determines each problem, so a failure can be repeated.
  for (int seed = 0; seed < 100; ++seed) {
    Dice dice(seed);
    current = Problem::random(dice, 12);
    if (dice.oneIn(2)) current.pairs.clear();
    if (dice.oneIn(2)) current.addLabelCosts(dice);
    const auto expected = solve(*current.optimizer());

    // Each form must also displace other costs, and the energy that was cached for them.
    Problem other = current;
    std::ranges::fill(other.data, 1);
    std::ranges::fill(other.smooth, 0);
    // The costs to be displaced are sometimes sparse lists, so each form has to replace those as
    // well.
    other.sparse = dice.oneIn(2);
    for (const auto& install : forms) {
      const auto gc = other.optimizer();
      gc->compute_energy();
      install(*gc);
      ASSERT_EQ(solve(*gc), expected) << current;
    }
    // Last, the same problem is given through sparse lists and must lead to the same energies and
    // labels.
    current.sparse = true;
    ASSERT_EQ(solve(*current.optimizer()), expected) << current;
  }
}

TEST(Costs, SingleEntriesGoIntoATableOfZeros) {
  GCMinimizerGridGraph gc(2, 2, 2);
  // Site 0 differs from its two neighbours, and each such pair costs 1 by default.
  setLabeling(gc, {0, 1, 1, 1});
  EXPECT_EQ(gc.compute_energy(), 2);

  gc.setSmoothCost(0, 1, 100);  // Not used: the energy asks with the larger site first.
  gc.setSmoothCost(1, 0, 5);
  gc.setDataCost(0, 0, 1);
  // The first single entry replaces the default with zeros. Two pairs at 5 and the data cost of 1
  // make 11.
  EXPECT_EQ(gc.compute_energy(), 11);
  gc.setDataCost(1, 1, 20);
  EXPECT_EQ(gc.giveDataEnergy(), 21);

  gc.setDataCost([](int, int) { return 7; });
  // The function is dropped and not copied into the table: site 3 costs 4 and the others 0, where
  // keeping it would give 25.
  gc.setDataCost(3, 1, 4);
  EXPECT_EQ(gc.giveDataEnergy(), 4);
}

TEST(Costs, AnArrayCanHaveMoreThanTwoToTheThirtyOneEntries) {
  constexpr int kSide = 256;
  constexpr int kLabels = 40000;
  // 256 * 256 * 40000 is 2,621,440,000, above 2^31, so an index kept in a signed 32-bit integer
  // would overflow. Widening the first factor makes the whole product 64 bits wide.
  constexpr std::size_t kEntries = std::size_t{kSide} * kSide * kLabels;
  // Untouched pages read as zeros and take no memory.
  void* const memory = mmap(nullptr, kEntries * sizeof(int), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  auto* const costs = static_cast<int*>(memory);
  costs[kEntries - 1] = 42;

  GCMinimizerGridGraph gc(kSide, kSide, kLabels);
  gc.setDataCost(costs);
  // The last site with the last label reads the very last entry. The other sites keep label 0 and
  // read zeros.
  gc.setLabel(kSide * kSide - 1, kLabels - 1);
  EXPECT_EQ(gc.giveDataEnergy(), 42);
  munmap(memory, kEntries * sizeof(int));
}

TEST(SparseCosts, LookupsInFullThinAndEmptyBucketsMatchAnArray) {
  for (int seed = 0; seed < 20; ++seed) {
    Dice dice(seed);
    Problem problem = Problem::random(dice, 1300);
    for (int label = 0; label < problem.num_labels; ++label) {
      const int first_listed = dice.between(0, 600);
      // Lists every site, about half of them, or about one in thirty, after an unlisted stretch at
      // the start.
      const int thinness = std::array{1, 2, 30}[dice.between(0, 2)];
      for (int site = 0; site < problem.numSites(); ++site) {
        const bool listed = site >= first_listed && dice.oneIn(thinness);
        // The cost is the site's own number, so a lookup that lands on another site's entry
        // changes the energy. The array marks unlisted sites with the cost that a sparse list
        // implies for them.
        problem.data[site * problem.num_labels + label] = listed ? site : GC_MAX_ENERGYTERM;
      }
    }
    // Must be built before the flag changes, since optimizer() goes by the flag at the time of the
    // call.
    const auto dense = problem.optimizer();
    problem.sparse = true;
    const auto sparse = problem.optimizer();
    EXPECT_EQ(sparse->compute_energy(), dense->compute_energy()) << "seed " << seed;
    EXPECT_EQ(sparse->swap(1), dense->swap(1)) << "seed " << seed;
    EXPECT_EQ(labelingOf(*sparse), labelingOf(*dense)) << "seed " << seed;
  }
}

TEST(SparseCosts, ARefusedListChangesNothing) {
  const std::string range = "Invalid site id given for sparse data cost; must be within range.";
  const std::string order = "Sparse data costs must be sorted in increasing order of SiteID";
  const struct {
    int label, count;
    SparseList list;
    std::string error;
  } cases[] = {
      {0, 1, {{-1, 0}}, range},
      {0, 2, {{0, 0}, {4, 0}}, range},
      {0, 2, {{0, 0}, {9999, 0}}, range},
      {0, 2, {{1, 0}, {1, 0}}, order},
      {0, 2, {{2, 0}, {1, 0}}, order},
      {2, 0, {}, "Invalid label id given for sparse data cost; must be within range."},
      {0, -1, {}, "The number of sparse data costs must not be negative."},
  };
  const SparseList good = {{0, 1}, {1, 2}, {3, 4}};
  for (const auto& c : cases) {
    GCMinimizerGridGraph gc(2, 2, 2);
    // Tried on a fresh optimizer and again after a good list, which must stay in force.
    const auto setBadList = [&] { gc.setDataCost(c.label, c.list.data(), c.count); };
    EXPECT_EQ(errorOf(setBadList), c.error);
    EXPECT_EQ(gc.giveDataEnergy(), 0);

    gc.setDataCost(0, good.data(), 3);
    EXPECT_EQ(errorOf(setBadList), c.error);
    // The listed sites cost 1 + 2 + 4 = 7, and site 2, which is not listed, costs the maximum.
    EXPECT_EQ(gc.giveDataEnergy(), 7 + GC_MAX_ENERGYTERM);
  }
}

TEST(SparseCosts, ReplaceEachOtherButNotDenseCosts) {
  const SparseList list = {{0, 1}, {1, 2}};
  GCMinimizerGridGraph gc(2, 2, 2);
  gc.setDataCost(0, list.data(), 2);
  // Asked for between the two lists, so that a sum kept from the first would show in the next
  // check.
  gc.giveDataEnergy();
  gc.setDataCost(0, &list[1], 1);
  EXPECT_EQ(gc.giveDataEnergy(), 2 + 3 * GC_MAX_ENERGYTERM);

  // Here the arguments are a site, a label and a cost. This single dense entry displaces the
  // sparse list.
  gc.setDataCost(0, 0, 5);
  EXPECT_EQ(errorOf([&] { gc.setDataCost(0, list.data(), 2); }),
            "Cannot apply sparse data costs after dense data costs have been used.");
  EXPECT_EQ(gc.giveDataEnergy(), 5);
}

TEST(LabelCosts, CountAtOnceAndAreReplacedByTheSameSubset) {
  GCMinimizerGridGraph gc(2, 2, 3);
  gc.setLabel(0, 1);
  gc.setLabelCost(0);
  // A label cost of zero does not block swap moves. The 2 is the smoothness cost around site 0.
  EXPECT_EQ(gc.swap(0), 2);

  const int labels[] = {1, 2, 1};
  // The cost is due once if a label of the subset is in use, and label 1 is, at site 0.
  gc.setLabelSubsetCost(&labels[0], 2, 10);
  EXPECT_EQ(gc.giveLabelEnergy(), 10);
  gc.setLabelSubsetCost(&labels[0], 2, 20);
  gc.setLabelSubsetCost(&labels[1], 2, 300);  // Another order is another subset.
  gc.setLabelCost(1);
  // 20 replaces the 10 for {1, 2}, {2, 1} adds 300, and the labels in use, 0 and 1, add 1 each.
  EXPECT_EQ(gc.giveLabelEnergy(), 322);
  EXPECT_EQ(errorOf([&] { gc.swap(); }), "Label costs only implemented for alpha-expansion.");
}

TEST(LabelCosts, BadSubsetsAreRefused) {
  const struct {
    std::vector<int> labels;
    int cost;
    std::string error;
  } cases[] = {
      {{0}, -1, "Label costs must be non-negative."},
      {{0},
       GC_MAX_ENERGYTERM + 1,
       "Label cost was larger than GC_MAX_ENERGYTERM; danger of integer overflow."},
      {{0, 3}, 1, "Invalid label id was found in label subset list."},
      {{}, 1, "A label subset must name at least one label."},
      {{0, 1, 0}, 1, "A label subset must not name a label twice."},
      {{1}, GC_MAX_ENERGYTERM, ""},
  };
  GCMinimizerGridGraph gc(2, 2, 3);
  for (const auto& c : cases) {
    const int count = static_cast<int>(c.labels.size());
    EXPECT_EQ(errorOf([&] { gc.setLabelSubsetCost(c.labels.data(), count, c.cost); }), c.error);
    // All sites have label 0, which each refused list with labels contains, so a cost stored in
    // spite of the error would show. The accepted subset holds only label 1, which no site uses.
    EXPECT_EQ(gc.giveLabelEnergy(), 0);
  }
}

}  // namespace
}  // namespace grainprop
