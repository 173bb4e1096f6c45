/*
 * Two singly linked lists of untyped pointers, one addressed by position and one by a 16-bit id.
 * The lists own their nodes but not what the pointers refer to: removing an entry frees the node
 * and hands the pointer back, while clearing a list frees nodes alone. An id list can also give up
 * its whole chain through DetachAll, and the chain is then released with FreeVPILinkedListChain.
 */
#include "framework/vp_linked_list.h"

#include <new>

#include "framework/text_facade.h"

namespace orvel {

int CVPLinkedList::AddHead(void* pointer) { return AddPos(pointer, nullptr); }

// Inserts behind the given node, or at the head when it is null.
int CVPLinkedList::AddPos(void* pointer, CVPLinkedListNode* after) {
  auto* node = new (std::nothrow) CVPLinkedListNode;
  if (!node) {
    PrintLine("ERROR (CVPLinkedList::AddHead): Could not allocate new node");
    return 0;
  }
  node->pointer = pointer;
  if (!after) {
    node->next = head_;
    head_ = node;
    return 1;
  }
  // Only a warning: the new node still goes in between, so A, C with B added after A becomes A, B,
  // C.
  if (after->next) PrintLine("WARNING (CVPLinkedList::AddPos): Next exists");
  node->next = after->next;
  after->next = node;
  return 1;
}

void* CVPLinkedList::RemoveAt(int position) {
  // link points at the pointer that leads to the node, so removing the head needs no special case.
  // A position of 0 or less takes the first node, one past the end gives null.
  CVPLinkedListNode** link = &head_;
  for (int i = 0; i < position && *link; ++i) link = &(*link)->next;
  CVPLinkedListNode* node = *link;
  if (!node) return nullptr;
  *link = node->next;
  void* pointer = node->pointer;
  delete node;
  return pointer;
}

void* CVPLinkedList::GetAt(int position) const {
  CVPLinkedListNode* node = head_;
  for (int i = 0; i < position && node; ++i) node = node->next;
  return node ? node->pointer : nullptr;
}

CVPLinkedListNode* CVPLinkedList::GetLast() const {
  CVPLinkedListNode* node = head_;
  while (node && node->next) node = node->next;
  return node;
}

void CVPLinkedList::RemoveAll() {
  while (head_) {
    // next must be read before the node is deleted.
    CVPLinkedListNode* next = head_->next;
    delete head_;
    head_ = next;
  }
}

void FreeVPILinkedListChain(CVPILinkedListNode* head) {
  while (head) {
    CVPILinkedListNode* next = head->next;
    delete head;
    head = next;
  }
}

// Appends at the tail by walking the whole list. Ids are not checked for duplicates, and Remove
// takes the oldest match first.
int CVPILinkedList::Add(std::uint16_t id, void* pointer) {
  auto* node = new (std::nothrow) CVPILinkedListNode;
  if (!node) {
    PrintLine("ERROR (CVPILinkedList::Add): Could not allocate new node");
    return 0;
  }
  node->id = id;
  node->pointer = pointer;
  CVPILinkedListNode** link = &head_;
  while (*link) link = &(*link)->next;
  *link = node;
  return 1;
}

void* CVPILinkedList::Remove(std::uint16_t id) {
  for (CVPILinkedListNode** link = &head_; *link; link = &(*link)->next) {
    if ((*link)->id == id) {
      CVPILinkedListNode* node = *link;
      *link = node->next;
      void* pointer = node->pointer;
      delete node;
      return pointer;
    }
  }
  return nullptr;
}

// The list is empty afterwards and the caller owns the returned chain.
CVPILinkedListNode* CVPILinkedList::DetachAll() {
  CVPILinkedListNode* head = head_;
  head_ = nullptr;
  return head;
}

}  // namespace orvel
