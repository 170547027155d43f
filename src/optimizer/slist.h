/// Singly linked lists of records that own their successor through a member `next`.
#pragma once

#include <memory>
#include <utility>

namespace grainprop {

template <typename T>
void slist_prepend(std::unique_ptr<T>& head, std::unique_ptr<T> node) {
  node->next = std::move(head);
  head = std::move(node);
}

/// Frees the records one by one, because a long chain of destructors would overflow the stack.
template <typename T>
void slist_clear(std::unique_ptr<T>& head) {
  while (head) head = std::move(head->next);
}

}  // namespace grainprop
