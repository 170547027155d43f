/// The two chunk allocators of the max-flow graph, and the way all three report errors.
#pragma once

#include <cassert>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace grainprop {

/// Is told of a fatal condition, and may throw. If it is null or returns, the process ends with
/// status 1.
using ErrorFunction = void (*)(const char* message);

[[noreturn]] inline void report_error(ErrorFunction error_fn, const char* message) {
  if (error_fn) error_fn(message);
  std::exit(EXIT_FAILURE);
}

/// Runs `allocate`, and reports to `error_fn` if the memory runs out.
template <typename Allocation>
void allocate_or_report(ErrorFunction error_fn, Allocation allocate) {
  try {
    allocate();
  } catch (const std::bad_alloc&) {
    report_error(error_fn, "Not enough memory!");
  }
}

/// Hands out items that keep their address until the block is destroyed.
template <typename T>
class Block {
 public:
  explicit Block(int chunk_items, ErrorFunction error_fn = nullptr)
      : chunk_items(chunk_items), error_fn(error_fn) {}

  /// Room for `num` consecutive items, at most as many as a chunk holds.
  T* New(int num = 1) {
    assert(num <= chunk_items);
    if (chunks.empty() || std::ssize(chunks.back()) + num > chunk_items) {
      allocate_or_report(error_fn, [&] { chunks.emplace_back().reserve(chunk_items); });
    }
    std::vector<T>& current_chunk = chunks.back();
    const std::size_t fill = current_chunk.size();
    current_chunk.resize(fill + num);
    return current_chunk.data() + fill;
  }

  /// A copy of all items, in the order in which they were handed out.
  std::vector<T> items() const {
    std::vector<T> all;
    for (const std::vector<T>& chunk : chunks) all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
  }

 private:
  int chunk_items;
  std::vector<std::vector<T>> chunks;  ///< None grows beyond its reserve, so no item moves.
  ErrorFunction error_fn;
};

/// Hands out single items of a trivial type and takes them back for reuse. Items still in use die
/// with the block.
template <typename T>
class DBlock {
 public:
  explicit DBlock(int chunk_items, ErrorFunction error_fn = nullptr)
      : chunk_items(chunk_items), error_fn(error_fn) {}

  /// An item with undefined contents.
  T* New() {
    if (!free_items) add_chunk();
    return ::new (std::exchange(free_items, free_items->next_free)) T;
  }

  void Delete(T* t) { free_items = ::new (t) Slot{.next_free = free_items}; }

 private:
  union Slot {
    T item;
    Slot* next_free;
  };

  void add_chunk() {
    allocate_or_report(
        error_fn, [&] { chunks.push_back(std::make_unique_for_overwrite<Slot[]>(chunk_items)); });
    for (int i = chunk_items - 1; i >= 0; --i) Delete(&chunks.back()[i].item);
  }

  int chunk_items;
  std::vector<std::unique_ptr<Slot[]>> chunks;
  Slot* free_items = nullptr;
  ErrorFunction error_fn;
};

}  // namespace grainprop
