// An ordered list of object pointers that owns its items or only refers to
// them, chosen when the list is made. With FreeObjects the list deletes an item
// when it is deleted from the list or the list is cleared or destroyed;
// Extract takes an item out without deleting it.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

// Raised for an index outside the list: "List index (%d) out of bounds".
class EListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

namespace velmo {
[[noreturn]] void RaiseListIndexError(long long index);
}

template <class T>
class TFPGObjectList {
 public:
  explicit TFPGObjectList(bool AFreeObjects = true) : FreeObjects(AFreeObjects) {}
  ~TFPGObjectList() { Clear(); }
  TFPGObjectList(const TFPGObjectList&) = delete;
  TFPGObjectList& operator=(const TFPGObjectList&) = delete;

  // Whether the list owns (and frees) its items.
  bool FreeObjects;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  // Appends the item and returns its index.
  int Add(T* Item) {
    items_.push_back(Item);
    return Count() - 1;
  }
  // Inserts at Index (0..Count).
  void Insert(int Index, T* Item) {
    if (Index < 0 || Index > Count()) velmo::RaiseListIndexError(Index);
    items_.insert(items_.begin() + Index, Item);
  }
  T* Get(int Index) const {
    CheckIndex(Index);
    return items_[static_cast<std::size_t>(Index)];
  }
  T* operator[](int Index) const { return Get(Index); }
  // Stores Item at Index; the previous item is not freed.
  void Put(int Index, T* Item) {
    CheckIndex(Index);
    items_[static_cast<std::size_t>(Index)] = Item;
  }
  T* First() const { return Get(0); }
  T* Last() const { return Get(Count() - 1); }

  // Index of the item by identity, -1 when absent.
  int IndexOf(const T* Item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == Item) return static_cast<int>(i);
    return -1;
  }
  // Removes the item without freeing it; returns it, or nullptr when absent.
  T* Extract(T* Item) {
    const int i = IndexOf(Item);
    if (i < 0) return nullptr;
    items_.erase(items_.begin() + i);
    return Item;
  }
  // Removes the item at Index, freeing it when the list owns its items.
  void Delete(int Index) {
    CheckIndex(Index);
    T* item = items_[static_cast<std::size_t>(Index)];
    items_.erase(items_.begin() + Index);
    if (FreeObjects) delete item;
  }
  // Removes the item (by identity) and returns its former index, -1 when
  // absent; frees it when the list owns its items.
  int Remove(T* Item) {
    const int i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
  }
  // Empties the list, freeing the items when the list owns them.
  void Clear() {
    if (FreeObjects) {
      // Take the items out first so that a destructor that looks at the list
      // does not see half-freed entries.
      std::vector<T*> old;
      old.swap(items_);
      for (T* item : old) delete item;
    } else {
      items_.clear();
    }
  }
  // Clears, then appends every item of Other in order.
  void Assign(const TFPGObjectList& Other) {
    if (&Other == this) return;
    Clear();
    items_ = Other.items_;
  }
  // Appends every item of Other.
  void AddList(const TFPGObjectList& Other) {
    if (&Other == this) {
      std::vector<T*> copy = items_;
      items_.insert(items_.end(), copy.begin(), copy.end());
    } else {
      items_.insert(items_.end(), Other.items_.begin(), Other.items_.end());
    }
  }
  // Sorts with Compare(a, b) returning <0, 0 or >0; equal items keep their order.
  template <class Compare>
  void Sort(Compare compare) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](T* a, T* b) { return compare(a, b) < 0; });
  }
  void Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
  }
  // Moves the item at CurIndex to NewIndex.
  void Move(int CurIndex, int NewIndex) {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    T* item = items_[static_cast<std::size_t>(CurIndex)];
    items_.erase(items_.begin() + CurIndex);
    items_.insert(items_.begin() + NewIndex, item);
  }
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  void SetCapacity(int Value) {
    if (Value > 0) items_.reserve(static_cast<std::size_t>(Value));
  }

  // Direct access for loops and bulk algorithms.
  const std::vector<T*>& Items() const { return items_; }
  std::vector<T*>& Items() { return items_; }
  typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items_.end(); }

 private:
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) velmo::RaiseListIndexError(Index);
  }
  std::vector<T*> items_;
};
