/// The cursor with which the greedy solver reads the data costs of a list of labels.
#pragma once

#include "optimizer/GCMinimizer.h"
#include "optimizer/sparse_costs.h"

namespace grainprop {

/// Visits every site, and within a site every label of the list.
template <typename T>
class GCMinimizer::GreedyIter {
 public:
  GreedyIter(T& costs, SiteID num_sites) : m_costs(costs), m_num_sites(num_sites) {}

  /// `labels` must outlive the iteration.
  void start(const LabelID* labels, int count) {
    m_site = count == 0 ? m_num_sites : 0;
    m_label = m_labels_begin = labels;
    m_labels_end = labels + count;
  }

  GreedyIter& operator++() {
    if (++m_label == m_labels_end) {
      m_label = m_labels_begin;
      ++m_site;
    }
    return *this;
  }

  bool done() const { return m_site == m_num_sites; }
  SiteID site() const { return m_site; }
  LabelID label() const { return *m_label; }
  EnergyTermType compute() const { return m_costs.compute(m_site, *m_label); }

  /// Right after a `start` on one label: the number of sites where it can be placed.
  SiteID feasibleSites() const { return m_num_sites; }

 private:
  SiteID m_site = 0;
  T& m_costs;
  SiteID m_num_sites;
  const LabelID* m_label = nullptr;
  const LabelID* m_labels_begin = nullptr;
  const LabelID* m_labels_end = nullptr;
};

/// Visits every label of the list, and within a label only the sites listed for it.
template <>
class GCMinimizer::GreedyIter<GCMinimizer::DataCostFnSparse> {
 public:
  GreedyIter(const DataCostFnSparse& costs, SiteID /*num_sites*/) : m_costs(costs) {}

  void start(const LabelID* labels, int count) {
    m_label = labels;
    m_labels_end = labels + count;
    findEntries();
  }

  GreedyIter& operator++() {
    if (++m_entry == m_entries_end) {
      ++m_label;
      findEntries();
    }
    return *this;
  }

  bool done() const { return m_label >= m_labels_end; }
  SiteID site() const { return m_entry.site(); }
  LabelID label() const { return *m_label; }
  EnergyTermType compute() const { return m_entry.cost(); }
  SiteID feasibleSites() const { return m_entries_end - m_entry; }

 private:
  /// Moves on to the first label, from the current one, that has entries.
  void findEntries() {
    for (; !done(); ++m_label) {
      m_entry = m_costs.begin(*m_label);
      m_entries_end = m_costs.end(*m_label);
      if (m_entry != m_entries_end) return;
    }
  }

  DataCostFnSparse::iterator m_entry;
  DataCostFnSparse::iterator m_entries_end;
  const DataCostFnSparse& m_costs;
  const LabelID* m_label = nullptr;
  const LabelID* m_labels_end = nullptr;
};

}  // namespace grainprop
