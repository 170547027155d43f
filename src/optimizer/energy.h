#pragma once

#include <cassert>

#include "optimizer/graph.h"

namespace grainprop {

/// A sum of unary and pairwise terms over variables that are 0 or 1, minimised exactly by one cut.
/// A variable is a node: 0 on the source's side of the cut, 1 on the sink's.
template <typename captype, typename tcaptype, typename flowtype>
class Energy : public Graph<captype, tcaptype, flowtype> {
  using Base = Graph<captype, tcaptype, flowtype>;

 public:
  using Base::Base;
  using typename Base::node_id;

  /// Appends `num` variables and returns the first.
  node_id add_variable(int num = 1) { return this->add_node(num); }

  /// Adds the term E(x = 0) = A, E(x = 1) = B.
  void add_term1(node_id x, captype A, captype B) { this->add_tweights(x, B, A); }

  /// Adds the term E(0, 0) = A, E(0, 1) = B, E(1, 0) = C, E(1, 1) = D of (x, y). It must be
  /// submodular: A + D <= B + C.
  void add_term2(node_id x, node_id y, captype A, captype B, captype C, captype D) {
    // What the term costs where x and y agree becomes a unary term of x.
    add_term1(x, A, D);
    B -= A;
    C -= D;
    assert(B + C >= 0);

    // An arc cannot be negative, so such a share moves to unary terms and to the opposite arc.
    if (B < 0 || C < 0) {
      const captype shift = B < 0 ? B : -C;
      add_term1(x, shift, 0);
      add_term1(y, -shift, 0);
      B -= shift;
      C += shift;
    }
    this->add_edge(x, y, B, C);
  }

  /// Returns the smallest value of the energy.
  flowtype minimize() { return energy_constant + this->maxflow(false, nullptr); }

  /// After `minimize`: 1 if `x` is 1 in every assignment of least energy, else 0.
  int get_var(node_id x) const { return this->what_segment(x, Base::SOURCE); }

 private:
  flowtype energy_constant = 0;
};

}  // namespace grainprop
