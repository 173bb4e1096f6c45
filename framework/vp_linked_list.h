// Singly linked lists of pointers: plain, and with a 16-bit id per node.
// They own their nodes, never the objects.
#pragma once

#include <cstdint>

namespace orvel {

struct CVPLinkedListNode {
  void* pointer = nullptr;
  CVPLinkedListNode* next = nullptr;
};

class CVPLinkedList {
 public:
  CVPLinkedList() = default;
  ~CVPLinkedList() { RemoveAll(); }
  CVPLinkedList(const CVPLinkedList&) = delete;
  CVPLinkedList& operator=(const CVPLinkedList&) = delete;

  int AddHead(void* pointer);
  // After the given node (null: as the new head). A node that already had a
  // successor gets a warning line and the new node goes in between.
  int AddPos(void* pointer, CVPLinkedListNode* after);
  // Position <= 0 removes the head; else the node at that 0-based position.
  // The node is freed and its pointer returned; null when the list is shorter.
  void* RemoveAt(int position);
  void* GetAt(int position) const;
  CVPLinkedListNode* GetLast() const;
  CVPLinkedListNode* GetHead() const { return head_; }
  void RemoveAll();

 private:
  CVPLinkedListNode* head_ = nullptr;
};

struct CVPILinkedListNode {
  std::uint16_t id = 0;
  void* pointer = nullptr;
  CVPILinkedListNode* next = nullptr;
};

// Frees a chain of nodes (not the objects), as handed out by DetachAll.
void FreeVPILinkedListChain(CVPILinkedListNode* head);

class CVPILinkedList {
 public:
  CVPILinkedList() = default;
  ~CVPILinkedList() { FreeVPILinkedListChain(DetachAll()); }
  CVPILinkedList(const CVPILinkedList&) = delete;
  CVPILinkedList& operator=(const CVPILinkedList&) = delete;

  // Appends at the tail.
  int Add(std::uint16_t id, void* pointer);
  // Unlinks and frees the first node with the id; its pointer, or null.
  void* Remove(std::uint16_t id);
  // The head node; the list becomes empty and the caller owns the chain.
  CVPILinkedListNode* DetachAll();
  CVPILinkedListNode* GetHead() const { return head_; }

 private:
  CVPILinkedListNode* head_ = nullptr;
};

}  // namespace orvel
