// TPaperObjectList: the owning list of a paper's objects. Nearly every paper of a test holds a
// single text run, and a test of a hundred thousand questions holds over a million papers: a
// list of one object keeps it in place, without the separate array a vector would allocate, and
// a longer list keeps its objects in an array of its own. The list is two words, smaller than a
// vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "paper/PaperObject.h"
#include "persist/Assert.h"

namespace kv {

class TPaperObjectList {
 public:
  TPaperObjectList() = default;
  ~TPaperObjectList() { clear(); }
  TPaperObjectList(const TPaperObjectList&) = delete;
  TPaperObjectList& operator=(const TPaperObjectList&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // `index` must lie in 0 .. size() - 1.
  TPaperObject* operator[](size_t index) const { return data()[index]; }
  TPaperObject* back() const { return data()[size_ - 1]; }
  TPaperObject* const* begin() const { return data(); }
  TPaperObject* const* end() const { return data() + size_; }

  // Makes room for `count` objects in all, so that inserting up to that many does not fail.
  void reserve(size_t count) {
    if (count <= capacity_) return;
    if (count == 1) {  // the one object is kept in place
      capacity_ = 1;
      return;
    }
    KV_ASSERT(count <= UINT32_MAX);
    auto grown = std::make_unique<TPaperObject*[]>(count);
    for (size_t i = 0; i < size_; ++i) grown[i] = data()[i];
    if (capacity_ > 1) delete[] heap_;
    heap_ = grown.release();
    capacity_ = static_cast<uint32_t>(count);
  }

  // Takes the object over and puts it at `index` (0 .. size()). When room cannot be made the
  // error passes on and `object` is left to the caller.
  void insert(size_t index, std::unique_ptr<TPaperObject>& object) {
    KV_ASSERT(index <= size_);
    if (size_ == capacity_) reserve(capacity_ == 0 ? 1 : 2 * static_cast<size_t>(capacity_));
    TPaperObject** objects = data();
    for (size_t i = size_; i > index; --i) objects[i] = objects[i - 1];
    objects[index] = object.release();
    ++size_;
  }

  // Removes the object at `index` (0 .. size() - 1) from the list and hands it back.
  std::unique_ptr<TPaperObject> take(size_t index) {
    KV_ASSERT(index < size_);
    TPaperObject** objects = data();
    std::unique_ptr<TPaperObject> taken(objects[index]);
    for (size_t i = index + 1; i < size_; ++i) objects[i - 1] = objects[i];
    --size_;
    return taken;
  }

  // Frees every object and the array.
  void clear() {
    TPaperObject** objects = data();
    for (size_t i = 0; i < size_; ++i) delete objects[i];
    if (capacity_ > 1) delete[] heap_;
    single_ = nullptr;
    size_ = 0;
    capacity_ = 0;
  }

 private:
  TPaperObject** data() { return capacity_ > 1 ? heap_ : &single_; }
  TPaperObject* const* data() const { return capacity_ > 1 ? heap_ : &single_; }

  union {
    TPaperObject* single_ = nullptr;  // capacity 0 or 1
    TPaperObject** heap_;             // capacity 2 on
  };
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace kv
