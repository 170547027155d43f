/// Small random problems, and their answers by exhaustive search.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "optimizer/GCMinimizer.h"

namespace grainprop {

class Dice {
 public:
  explicit Dice(int seed) : m_engine(seed) {}
  int between(int low, int high) { return std::uniform_int_distribution(low, high)(m_engine); }
  bool oneIn(int n) { return between(1, n) == 1; }

 private:
  std::mt19937 m_engine;
};

struct Optimum {
  long long value;
  unsigned always_one;  ///< The variables, as bits, that are 1 in every best assignment.
  unsigned ever_one;    ///< Those that are 1 in some best assignment.
};

/// Tries all assignments of `count` binary variables, which `valueOf` is given as bits.
Optimum searchAll(int count, const std::function<long long(unsigned)>& valueOf);

inline bool bit(unsigned bits, std::size_t i) { return (bits >> i & 1) != 0; }

using Labeling = std::vector<int>;

struct Problem {
  struct Pair {
    int site1, site2, weight;
  };
  struct Subset {
    std::vector<int> labels;
    int cost;
  };

  /// Few labels, and costs that are small and so often tie. The smoothness costs are a metric.
  static Problem random(Dice& dice, int num_sites);

  int numSites() const { return static_cast<int>(start.size()); }
  int dataCost(int site, int label) const { return data[site * num_labels + label]; }
  int smoothCost(int label1, int label2) const { return smooth[label1 * num_labels + label2]; }
  long long energyOf(const Labeling& labeling) const;

  void forbidSomeLabels(Dice& dice);
  void addLabelCosts(Dice& dice);
  /// Draws smoothness costs that are not symmetric, but that both moves can still cut.
  void skewSmoothCosts(Dice& dice);

  /// An optimizer for this problem, which must outlive it.
  std::unique_ptr<GCMinimizerGeneralGraph> optimizer() const;

  int num_labels = 0;
  Labeling start;
  std::vector<int> data;  ///< Empty for none.
  bool sparse = false;    ///< Whether the data costs are given as lists, without the forbidden.
  std::vector<int> smooth;
  std::vector<Pair> pairs;
  std::vector<Subset> subsets;
};

std::ostream& operator<<(std::ostream& out, const Problem& problem);

Labeling labelingOf(const GCMinimizer& gc);
void setLabeling(GCMinimizer& gc, const Labeling& labeling);

/// The message of the `GCException` that `action` throws; empty if it throws none.
std::string errorOf(const std::function<void()>& action);

}  // namespace grainprop
