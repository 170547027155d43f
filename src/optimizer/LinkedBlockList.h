#pragma once

#include <cstdint>
#include <memory>

namespace grainprop {

/// A list of pointers that it does not own, stored in blocks of four. A walk visits the newest
/// block first and each block in the order in which it was filled: 1 to 6 come as 5, 6, 1, 2, 3, 4.
class LinkedBlockList {
 public:
  using ListType = void*;
  using BlockType = std::int8_t;

  LinkedBlockList() = default;
  LinkedBlockList(const LinkedBlockList&) = delete;
  LinkedBlockList& operator=(const LinkedBlockList&) = delete;
  ~LinkedBlockList();

  /// Ends the process with status 1 if the memory runs out.
  void addFront(ListType item);
  bool isEmpty() const { return !m_head; }

  /// Starts a walk.
  void setCursorFront();
  bool hasNext() const { return m_cursor != nullptr; }
  /// The next item of the walk; only while `hasNext`.
  ListType next();

 private:
  static constexpr BlockType kBlockSize = 4;

  struct LLBlockStruct {
    ListType m_item[kBlockSize];
    std::unique_ptr<LLBlockStruct> m_next;
  };
  using LLBlock = LLBlockStruct;

  std::unique_ptr<LLBlock> m_head;
  BlockType m_head_block_size = kBlockSize;  ///< "Full" at first, so that an item opens a block.
  BlockType m_cursor_ind = 0;
  const LLBlock* m_cursor = nullptr;
};

}  // namespace grainprop
