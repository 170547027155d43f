/// What the optimizer prints about its progress at a trace level above 0.
#include <cstdio>
#include <ctime>

#include "optimizer/GCMinimizer.h"

namespace grainprop {

static_assert(GC_CLOCKS_PER_SEC == CLOCKS_PER_SEC);

long long gcclock() { return std::clock(); }

void flushnow() {}

void GCMinimizer::printEnergies() {
  const EnergyType label = giveLabelEnergy();
  const EnergyType smooth = giveSmoothEnergy();
  const EnergyType data = giveDataEnergy();
  std::printf(" \tE=%lld (E=%lld+%lld+%lld)", compute_energy(), data, smooth, label);
}

/// The start of a run of cycles. `message` may be null.
void GCMinimizer::printStatus1(const char* message) {
  if (m_trace_level < 1) return;
  if (message) std::printf("gc>> %s\n", message);
  std::printf("gc>> initial energy:");
  printEnergies();
  std::printf("\n");
  flushnow();
}

/// The end of a cycle.
void GCMinimizer::printStatus1(int cycle, bool is_swap, long long start) {
  if (m_trace_level < 1) return;
  const auto milli = static_cast<int>((gcclock() - start) * 1000 / GC_CLOCKS_PER_SEC);
  std::printf("gc>> after cycle %2d:", cycle);
  printEnergies();
  std::printf(";");
  if (m_moves_in_cycle > 0) {
    std::printf(is_swap ? " \t%lld swaps(s);" : " \t%lld expansions(s);", m_moves_in_cycle);
  }
  if (m_trace_level == 1) std::printf(" \t%d ms", milli);
  std::printf("\n");
  flushnow();
}

/// The end of a move. `beta` is `kNoLabel` for an expansion.
void GCMinimizer::printStatus2(LabelID alpha, LabelID beta, int num_vars, long long start) {
  if (m_trace_level < 2) return;
  const auto micro = static_cast<int>((gcclock() - start) * 1000000 / GC_CLOCKS_PER_SEC);
  if (beta >= 0) {
    std::printf("gc>>   after swap(%d,%d):", alpha, beta);
  } else {
    std::printf("gc>>   after expansion(%d):", alpha);
  }
  printEnergies();
  std::printf(";\t %d vars;", num_vars);
  if (m_moves_in_cycle > 0) std::printf(" \t(%lld of %lld);", m_moves_done + 1, m_moves_in_cycle);
  std::printf(micro > 100 ? "\t %.2f ms\n" : "\t %.3f ms\n", micro / 1000.0);
  flushnow();
}

}  // namespace grainprop
