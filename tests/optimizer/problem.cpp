/*
 * Builds the random problems that the tests solve and computes reference answers without the
 * optimizer. A problem is drawn first and then optionally altered by forbidding labels, adding
 * label costs or skewing V; after that it can evaluate a labelling itself or hand its costs to a
 * new optimizer. Both routes must read the same arrays in the same way, since the tests compare
 * their results. The draws share one generator, so adding or reordering them changes the problem
 * that a seed stands for.
 */
#include "optimizer/problem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

namespace grainprop {

// Takes 2^count calls, and `count` must be below the number of bits in an unsigned.
Optimum searchAll(int count, const std::function<long long(unsigned)>& valueOf) {
  Optimum best{LLONG_MAX, 0, 0};
  for (unsigned bits = 0; bits < 1U << count; ++bits) {
    const long long value = valueOf(bits);
    if (value < best.value) best = {value, bits, bits};
    // Also runs right after a new best was stored, where it changes nothing. If the masks 01 and
    // 11 tie for the best, `always_one` ends as 01 and `ever_one` as 11.
    if (value == best.value) best = {value, best.always_one & bits, best.ever_one | bits};
  }
  return best;
}

Problem Problem::random(Dice& dice, int num_sites) {
  Problem problem;
  problem.num_labels = dice.between(2, 5);
  for (int site = 0; site < num_sites; ++site) {
    problem.start.push_back(dice.between(0, problem.num_labels - 1));
    for (int label = 0; label < problem.num_labels; ++label) {
      problem.data.push_back(dice.between(0, 5));
    }
    for (int other = 0; other < site; ++other) {
      // The pair with the previous site is always added, so the sites form a chain and none is
      // isolated. `other` is below `site`, so no pair comes twice.
      if (other == site - 1 || dice.oneIn(num_sites)) {
        problem.pairs.push_back({other, site, dice.between(0, 2)});
      }
    }
  }
  const int cap = dice.between(1, 3);
  for (int a = 0; a < problem.num_labels; ++a) {
    for (int b = 0; b < problem.num_labels; ++b) {
      // The distance between labels, cut off at `cap`, obeys the triangle inequality. With a cap
      // of 2, V(0,1) is 1 and V(0,3) is 2.
      problem.smooth.push_back(std::min(std::abs(a - b), cap));
    }
  }
  return problem;
}

long long Problem::energyOf(const Labeling& labeling) const {
  long long energy = 0;
  for (int site = 0; !data.empty() && site < numSites(); ++site) {
    energy += dataCost(site, labeling[site]);
  }
  for (const auto& [site1, site2, weight] : pairs) {
    // The label of the higher site is the first argument, whichever way the pair is stored; with
    // an asymmetric V this matters. The factor 1LL makes the product 64 bits wide before it can
    // overflow.
    energy += 1LL * weight *
              smoothCost(labeling[std::max(site1, site2)], labeling[std::min(site1, site2)]);
  }
  for (const auto& [labels, cost] : subsets) {
    // A subset is charged once if any of its labels is in use, however many labels or sites that
    // concerns.
    if (std::ranges::find_first_of(labeling, labels) != labeling.end()) energy += cost;
  }
  return energy;
}

void Problem::forbidSomeLabels(Dice& dice) {
  for (int& cost : data) {
    // Nothing keeps a site from losing all its labels, or the start labelling from using a
    // forbidden one.
    if (dice.oneIn(3)) cost = GC_MAX_ENERGYTERM;
  }
}

void Problem::addLabelCosts(Dice& dice) {
  for (int label = 0; label < num_labels; ++label) {
    subsets.push_back({{label}, dice.between(0, 6)});
    // Label 0 has no lower partner, and between(0, -1) would be an invalid range.
    if (label > 0 && dice.oneIn(2)) {
      subsets.push_back({{label, dice.between(0, label - 1)}, dice.between(1, 6)});
    }
  }
}

void Problem::skewSmoothCosts(Dice& dice) {
  for (int& cost : smooth) cost = cost == 0 ? 0 : dice.between(0, 5);
  // The lengths of shortest paths obey the triangle inequality, which is all that the moves need.
  for (int via = 0; via < num_labels; ++via) {
    for (int a = 0; a < num_labels; ++a) {
      for (int b = 0; b < num_labels; ++b) {
        smooth[a * num_labels + b] =
            std::min(smoothCost(a, b), smoothCost(a, via) + smoothCost(via, b));
      }
    }
  }
}

std::unique_ptr<GCMinimizerGeneralGraph> Problem::optimizer() const {
  auto gc = std::make_unique<GCMinimizerGeneralGraph>(numSites(), num_labels);
  setLabeling(*gc, start);
  gc->setSmoothCost(smooth.data());
  for (const auto& [site1, site2, weight] : pairs) gc->setNeighbors(site1, site2, weight);
  for (const auto& [labels, cost] : subsets) {
    gc->setLabelSubsetCost(labels.data(), static_cast<int>(labels.size()), cost);
  }

  if (!sparse && !data.empty()) gc->setDataCost(data.data());
  // The lists leave out forbidden labels and run through the sites in ascending order. A label
  // that is forbidden everywhere still gets its call, with an empty list. This reads `data`, so a
  // sparse problem must have some.
  for (int label = 0; sparse && label < num_labels; ++label) {
    std::vector<GCMinimizer::SparseDataCost> list;
    for (int site = 0; site < numSites(); ++site) {
      if (dataCost(site, label) < GC_MAX_ENERGYTERM) list.push_back({site, dataCost(site, label)});
    }
    gc->setDataCost(label, list.data(), static_cast<int>(list.size()));
  }
  return gc;
}

std::ostream& operator<<(std::ostream& out, const Problem& problem) {
  using testing::PrintToString;
  out << "start " << PrintToString(problem.start) << (problem.sparse ? "\nsparse" : "\ndense");
  for (const int cost : problem.data) out << ' ' << cost;
  out << "\nsmooth " << PrintToString(problem.smooth) << "\npairs";
  for (const auto& [a, b, weight] : problem.pairs) out << ' ' << a << '-' << b << ':' << weight;
  out << "\nsubsets";
  for (const auto& [labels, cost] : problem.subsets) out << PrintToString(labels) << ':' << cost;
  return out;
}

Labeling labelingOf(const GCMinimizer& gc) {
  Labeling labeling(gc.numSites());
  gc.whatLabel(0, gc.numSites(), labeling.data());
  return labeling;
}

void setLabeling(GCMinimizer& gc, const Labeling& labeling) {
  // `labeling` needs an entry for each site of the optimizer, since its own size is not checked.
  for (int site = 0; site < gc.numSites(); ++site) gc.setLabel(site, labeling[site]);
}

std::string errorOf(const std::function<void()>& action) {
  try {
    action();
    return "";
  } catch (const GCException& error) {
    return error.message;
  }
}

}  // namespace grainprop
