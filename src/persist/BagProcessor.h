// TBagProcessor: what the bag writer and the bag reader share — the stream they work on, where
// the record's data area starts in it, and the processor's state.
#pragma once

#include <cstdint>

#include "persist/Assert.h"
#include "persist/Stream.h"

namespace kv {

class TStream;

class TBagProcessor {
 public:
  // 0 while the constructor runs, 1 while values may be written or read, 2 once committed.
  enum : int { kConstructing = 0, kOpen = 1, kCommitted = 2 };

  virtual ~TBagProcessor() = default;
  TBagProcessor(const TBagProcessor&) = delete;
  TBagProcessor& operator=(const TBagProcessor&) = delete;

  // The stream position relative to the start of the data area: the offset the next value will
  // be written at or read from. Only while open; otherwise fails with EBagError
  // "BagProcessor.GetPosition: Bad state %d.". A position before the data area is an internal
  // error.
  int32_t GetPosition() const {
    if (state_ != kOpen) RaiseBadState();
    const int64_t position = stream_->Position() - data_start_;
    KV_ASSERT(position >= 0 && position <= INT32_MAX);
    return static_cast<int32_t>(position);
  }

  // Absolute stream position of the data area's first byte.
  int64_t DataStart() const { return data_start_; }
  int State() const { return state_; }
  TStream& Stream() const { return *stream_; }

  // Ends the record. Does nothing at this level.
  virtual void Commit();

 protected:
  // Works on `stream`, which it does not own; the state is kConstructing until the derived
  // constructor has finished the header.
  explicit TBagProcessor(TStream& stream) : stream_(&stream) {}

  void Open(int64_t dataStart) {
    data_start_ = dataStart;
    state_ = kOpen;
  }
  void SetCommitted() { state_ = kCommitted; }

 private:
  [[noreturn]] void RaiseBadState() const;

  TStream* stream_;
  int64_t data_start_ = 0;
  int state_ = kConstructing;
};

}  // namespace kv
