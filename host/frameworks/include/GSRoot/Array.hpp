// GS::Array: a growable array.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>
#include "GSRoot/GSTypes.hpp"

namespace GS {

// Elements sit contiguously in a std::vector, so growth may move them and invalidate references
// and iterators taken earlier. Indices are not checked.
template <typename T>
class Array {
public:
  Array() = default;
  Array(std::initializer_list<T> items) : items_(items) {}

  USize GetSize() const { return static_cast<USize>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  void Push(const T& item) { items_.push_back(item); }
  void Push(T&& item) { items_.push_back(std::move(item)); }
  // Accepts 0 to GetSize(): inserting at 1 in {a, b} gives {a, new, b}, and at 2 it appends.
  void Insert(USize index, const T& item) { items_.insert(items_.begin() + index, item); }
  // Later elements move down one place, so a forward loop that deletes must not advance past the
  // same index.
  void Delete(USize index) { items_.erase(items_.begin() + index); }
  // Needs a non-empty array, as does GetLast.
  void DeleteLast() { items_.pop_back(); }
  void Clear() { items_.clear(); }
  // Growing adds value-initialized elements (0 for numbers); shrinking drops the tail.
  void SetSize(USize n) { items_.resize(n); }
  T& operator[](USize i) { return items_[i]; }
  const T& operator[](USize i) const { return items_[i]; }
  T& GetLast() { return items_.back(); }
  const T& GetLast() const { return items_.back(); }
  // Linear search using T's ==; with duplicates the lowest index wins.
  USize FindFirst(const T& item) const {
    for (USize i = 0; i < GetSize(); ++i)
      if (items_[i] == item) return i;
    return MaxUSize;
  }
  bool Contains(const T& item) const { return FindFirst(item) != MaxUSize; }

  typename std::vector<T>::iterator begin() { return items_.begin(); }
  typename std::vector<T>::iterator end() { return items_.end(); }
  typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }

private:
  std::vector<T> items_;
};

}  // namespace GS
