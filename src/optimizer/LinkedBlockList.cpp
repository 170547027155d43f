/*
 * Items go into the head block, or into a new one linked before it once that is full, and a cursor
 * reads them back along the same links.
 */
#include "optimizer/LinkedBlockList.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace grainprop {

LinkedBlockList::~LinkedBlockList() {
  // Block by block, because a long chain of destructors would overflow the stack.
  while (m_head) m_head = std::move(m_head->m_next);
}

void LinkedBlockList::addFront(ListType item) {
  if (m_head_block_size == kBlockSize) {
    std::unique_ptr<LLBlock> block(new (std::nothrow) LLBlock);
    if (!block) {
      std::printf("\nOut of memory");
      std::exit(EXIT_FAILURE);
    }
    block->m_next = std::move(m_head);
    m_head = std::move(block);
    m_head_block_size = 0;
  }
  m_head->m_item[m_head_block_size++] = item;
}

void LinkedBlockList::setCursorFront() {
  m_cursor = m_head.get();
  m_cursor_ind = 0;
}

LinkedBlockList::ListType LinkedBlockList::next() {
  ListType item = m_cursor->m_item[m_cursor_ind++];
  // Only the head can be partly filled, since a new block goes in front only when the head is
  // full; the blocks behind it end at `kBlockSize`.
  if (m_cursor_ind == (m_cursor == m_head.get() ? m_head_block_size : kBlockSize)) {
    m_cursor = m_cursor->m_next.get();
    m_cursor_ind = 0;
  }
  return item;
}

}  // namespace grainprop
