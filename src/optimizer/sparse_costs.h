#pragma once

#include <vector>

#include "optimizer/GCMinimizer.h"

namespace grainprop {

/// Data costs that list, for each label, the few sites where it may go. Everywhere else it costs
/// `GC_MAX_ENERGYTERM`.
class GCMinimizer::DataCostFnSparse {
 public:
  /// A position among the entries of one label.
  class iterator {
   public:
    iterator() = default;
    explicit iterator(const SparseDataCost* entry) : m_entry(entry) {}

    SiteID site() const { return m_entry->site; }
    EnergyTermType cost() const { return m_entry->cost; }

    iterator& operator++() {
      ++m_entry;
      return *this;
    }
    bool operator==(const iterator&) const = default;
    int operator-(const iterator& other) const { return static_cast<int>(m_entry - other.m_entry); }

   private:
    const SparseDataCost* m_entry = nullptr;
  };

  DataCostFnSparse(SiteID num_sites, LabelID num_labels);
  /// Only before the first `set` of `src`, whose buckets would point into its own entries.
  DataCostFnSparse(const DataCostFnSparse& src);
  DataCostFnSparse(DataCostFnSparse&&) = default;

  /// Replaces the entries of `label` by a copy of `costs`. Changes nothing if it throws.
  void set(LabelID label, const SparseDataCost* costs, SiteID count);

  /// Only after the first `set`. Fastest when a label is asked for its sites in ascending order.
  EnergyTermType compute(SiteID site, LabelID label);

  /// The sites listed for `alpha` that `labeling` gives another label, ascending.
  std::vector<SiteID> queryActiveSitesExpansion(LabelID alpha, const LabelID* labeling) const;

  iterator begin(LabelID label) const { return iterator(m_entries[label].data()); }
  iterator end(LabelID label) const {
    return iterator(m_entries[label].data() + m_entries[label].size());
  }

 private:
  static constexpr int cLogSitesPerBucket = 9;
  static constexpr int kSitesPerBucket = 1 << cLogSitesPerBucket;

  /// The entries of one label for `kSitesPerBucket` consecutive sites.
  struct DataCostBucket {
    const SparseDataCost* begin = nullptr;
    const SparseDataCost* end = nullptr;
    const SparseDataCost* prediction = nullptr;  ///< The entry likely to be asked for next.
  };

  void check(LabelID label, const SparseDataCost* costs, SiteID count) const;
  static EnergyTermType search(DataCostBucket& bucket, SiteID site);

  SiteID m_num_sites;
  LabelID m_num_labels;
  int m_buckets_per_label;
  std::unique_ptr<DataCostBucket[]> m_buckets;         ///< Label by label; made by the first `set`.
  std::vector<std::vector<SparseDataCost>> m_entries;  ///< Per label, by ascending site.
};

}  // namespace grainprop
