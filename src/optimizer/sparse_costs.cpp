/*
 * Keeps a sparse list of data costs for each label and looks single costs up in it. A label's
 * costs are checked, copied and cut into buckets of consecutive sites that point into the copy. A
 * lookup goes to the site's bucket and tries the predicted entry first, then direct indexing if
 * the bucket is full, and a binary search last. Lookups move the prediction, so even reading a
 * cost changes the object.
 */
#include "optimizer/sparse_costs.h"

#include <algorithm>

#include "optimizer/cost_functors.h"

namespace grainprop {

// The bucket count is rounded up: 512 sites give 511 / 512 + 1 = 1 bucket, 513 sites give 2.
GCMinimizer::DataCostFnSparse::DataCostFnSparse(SiteID num_sites, LabelID num_labels)
    : m_num_sites(num_sites),
      m_num_labels(num_labels),
      m_buckets_per_label((num_sites - 1) / kSitesPerBucket + 1),
      m_entries(num_labels) {}

GCMinimizer::DataCostFnSparse::DataCostFnSparse(const DataCostFnSparse& src)
    : DataCostFnSparse(src.m_num_sites, src.m_num_labels) {
  assert(!src.m_buckets);
}

void GCMinimizer::DataCostFnSparse::check(LabelID label, const SparseDataCost* costs,
                                          SiteID count) const {
  if (label < 0 || label >= m_num_labels) {
    handleError("Invalid label id given for sparse data cost; must be within range.");
  }
  if (count < 0) handleError("The number of sparse data costs must not be negative.");

  SiteID previous = -1;
  for (const SparseDataCost& entry : std::span(costs, count)) {
    if (entry.site < 0 || entry.site >= m_num_sites) {
      handleError("Invalid site id given for sparse data cost; must be within range.");
    }
    if (entry.site <= previous) {
      handleError("Sparse data costs must be sorted in increasing order of SiteID");
    }
    previous = entry.site;
  }
}

void GCMinimizer::DataCostFnSparse::set(LabelID label, const SparseDataCost* costs, SiteID count) {
  check(label, costs, count);
  if (!m_buckets) {
    // The new buckets hold null pointers, so a label that was never set has only empty buckets and
    // costs `GC_MAX_ENERGYTERM` everywhere.
    m_buckets =
        std::make_unique<DataCostBucket[]>(tableIndex(m_num_labels, m_buckets_per_label, 0));
  }
  // This invalidates the label's old bucket pointers, so the loop below must refill every one of
  // its buckets, even those left empty.
  m_entries[label] = std::vector(costs, costs + count);

  const SparseDataCost* cursor = m_entries[label].data();
  const SparseDataCost* const entries_end = cursor + count;
  for (int i = 0; i < m_buckets_per_label; ++i) {
    DataCostBucket& bucket = m_buckets[tableIndex(label, m_buckets_per_label, i)];
    bucket.begin = bucket.prediction = cursor;
    while (cursor != entries_end && cursor->site >> cLogSitesPerBucket == i) ++cursor;
    bucket.end = cursor;
  }
}

GCMinimizer::EnergyTermType GCMinimizer::DataCostFnSparse::compute(SiteID site, LabelID label) {
  DataCostBucket& bucket =
      m_buckets[tableIndex(label, m_buckets_per_label, site >> cLogSitesPerBucket)];
  if (bucket.begin == bucket.end) return GC_MAX_ENERGYTERM;

  if (const SparseDataCost* const next = bucket.prediction; next != bucket.end) {
    if (next->site == site) return bucket.prediction++->cost;
    // With entries for sites 5 and 9, asking for 5 moves the prediction to 9; asking for 7 then
    // falls between them and needs no search.
    const bool in_gap = next != bucket.begin && next[-1].site < site && site < next->site;
    if (in_gap) return GC_MAX_ENERGYTERM;
  }
  // Sites are strictly ascending, so 512 entries mean that no site of the bucket is missing and
  // the offset is the index.
  if (bucket.end - bucket.begin == kSitesPerBucket)
    return bucket.begin[site % kSitesPerBucket].cost;
  return search(bucket, site);
}

GCMinimizer::EnergyTermType GCMinimizer::DataCostFnSparse::search(DataCostBucket& bucket,
                                                                  SiteID site) {
  // For an unlisted site the prediction stays at the next larger entry, which lets `compute`
  // answer the rest of that gap directly.
  bucket.prediction =
      std::ranges::lower_bound(bucket.begin, bucket.end, site, {}, &SparseDataCost::site);
  const bool listed = bucket.prediction != bucket.end && bucket.prediction->site == site;
  return listed ? bucket.prediction++->cost : GC_MAX_ENERGYTERM;
}

std::vector<GCMinimizer::SiteID> GCMinimizer::DataCostFnSparse::queryActiveSitesExpansion(
    LabelID alpha, const LabelID* labeling) const {
  std::vector<SiteID> active_sites;
  for (const SparseDataCost& entry : m_entries[alpha]) {
    if (labeling[entry.site] != alpha) active_sites.push_back(entry.site);
  }
  return active_sites;
}

}  // namespace grainprop
