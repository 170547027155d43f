/// One small type for each dense form in which costs can be given. The loops over costs are
/// instantiated for each, so that `compute` is inlined into them.
#pragma once

#include <cstddef>

#include "optimizer/GCMinimizer.h"

namespace grainprop {

/// The position of an entry in a table with `width` entries per row. Can exceed 32 bits.
inline std::size_t tableIndex(int row, int width, int column) {
  return static_cast<std::size_t>(row) * width + column;
}

/// Stands for the functor type while no data costs are installed.
struct GCMinimizer::NoDataCosts {};

struct GCMinimizer::DataCostFnFromArray {
  EnergyTermType compute(SiteID site, LabelID label) const {
    return cost_array[tableIndex(site, label_count, label)];
  }
  const EnergyTermType* cost_array;
  LabelID label_count;
};

struct GCMinimizer::DataCostFnFromFunction {
  EnergyTermType compute(SiteID site, LabelID label) const { return fn(site, label); }
  DataCostFn fn;
};

struct GCMinimizer::DataCostFnFromFunctionExtra {
  EnergyTermType compute(SiteID site, LabelID label) const { return fn(site, label, extra); }
  DataCostFnExtra fn;
  void* extra;
};

struct GCMinimizer::SmoothCostFnFromArray {
  EnergyTermType compute(SiteID /*site1*/, SiteID /*site2*/, LabelID label1, LabelID label2) const {
    return cost_array[tableIndex(label1, label_count, label2)];
  }
  const EnergyTermType* cost_array;
  LabelID label_count;
};

struct GCMinimizer::SmoothCostFnFromFunction {
  EnergyTermType compute(SiteID site1, SiteID site2, LabelID label1, LabelID label2) const {
    return fn(site1, site2, label1, label2);
  }
  SmoothCostFn fn;
};

struct GCMinimizer::SmoothCostFnFromFunctionExtra {
  EnergyTermType compute(SiteID site1, SiteID site2, LabelID label1, LabelID label2) const {
    return fn(site1, site2, label1, label2, extra);
  }
  SmoothCostFnExtra fn;
  void* extra;
};

struct GCMinimizer::SmoothCostFnPotts {
  static EnergyTermType compute(SiteID /*site1*/, SiteID /*site2*/, LabelID label1,
                                LabelID label2) {
    return label1 != label2 ? 1 : 0;
  }
};

}  // namespace grainprop
