// The virtual machine: runs a verified module (see Verifier.h). Frames live on one fixed-size
// stack of slots, so references to registers (var parameters, REFL) stay valid for the whole
// run; a call's frame begins inside the caller's frame at the register the CALL names.
//
// Run-time errors carry the source line of the failing instruction. An ordinary error (division
// by zero, a bad floating-point operation, an index out of range, an error a native raises) may
// be caught by the script's try/except; the fatal ones (the line hook failing, the stop flag of
// the limits, which is how the time limit ends a run, the memory limit, the call depth) end the
// run whatever handlers exist.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/pascal/Chunk.h"
#include "engines/pascal/Heap.h"
#include "engines/pascal/HostCall.h"

namespace kv::pascal {

// Called before each executed source line with its number; may throw to end the run.
using TLineHook = std::function<void(int line)>;

struct TRunLimits {
  size_t memoryBytes = size_t{64} << 20;  // strings, sets and array/record blocks together
  int maxDepth = 4000;                    // nested calls
  size_t stackSlots = size_t{1} << 20;    // registers of all frames together
  // A flag another thread (a watchdog) sets to end the run, or null. The VM looks at it on
  // every call, after every native call and on every backward jump, so any loop or recursion
  // ends soon after it is set; the run then fails with stopMessage, which no try/except catches.
  const std::atomic<bool>* stop = nullptr;
  std::string stopMessage;
};

// An error the script may catch with try/except. A line of 0 means the line of the failing
// instruction; an error raised again (raise, the end of a finally part) keeps its first line.
class ERunError : public Exception {
 public:
  explicit ERunError(std::string message, int line = 0)
      : Exception(std::move(message)), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// The outcome of a run: success, or the error's message and source line (0 when unknown).
struct TRunOutcome {
  bool ok = true;
  std::string message;  // the error alone, UTF-8
  int line = 0;
  // "Line N: message", or the message alone when the line is unknown.
  std::string Description() const;
};

class TVM {
 public:
  // `natives` has one bound function per module native, in the same order. The module and the
  // debug information must outlive the VM.
  TVM(const TModule& module, const TDebugInfo& debug, std::vector<THostFunction> natives,
      TLineHook hook, TRunLimits limits);
  ~TVM();

  // Runs the main program once.
  TRunOutcome Run();

  // The main frame after the run (globals are its registers); valid until the VM is destroyed.
  const TSlot* Globals() const { return stack_.get(); }

 private:
  struct TFrame {
    const TRoutine* routine;
    const TInstr* ret;  // where the caller goes on
    TSlot* base;
    int32_t index;       // routine index
    int32_t staticLink;  // frame of the enclosing routine (-1 for the main program)
  };
  struct THandler {
    uint32_t frameDepth;
    uint32_t pendingDepth;
    int32_t target;
  };
  struct TPending {
    bool error;
    std::string message;
    int line;
  };

  void Execute();
  // Inlined into the call and return instructions, where they are most of the work.
  [[gnu::always_inline]] inline void EnterFrame(const TRoutine& r, int32_t index, TSlot* base,
                                                const TInstr* ret, int32_t link);
  [[gnu::always_inline]] inline void LeaveFrame(bool includeResult);
  // Handles a catchable error raised at `at`: unwinds to the innermost handler and returns
  // where to go on, or rethrows when there is none.
  const TInstr* Catch(const std::string& message, int line);
  int LineOf(const TInstr* at) const;
  [[noreturn]] void Fatal(const std::string& message);

  const TModule& module_;
  const TDebugInfo& debug_;
  std::vector<THostFunction> natives_;
  TLineHook hook_;
  TRunLimits limits_;
  THeap heap_;
  std::unique_ptr<TSlot[]> stack_;
  TSlot* stackEnd_ = nullptr;
  // The call stack: room for the deepest nesting the limits allow is taken up front, so a call
  // never allocates or checks capacity (EnterFrame checks the depth first).
  class TFrameStack {
   public:
    void Reserve(size_t capacity) { items_.reset(new TFrame[capacity]); }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    TFrame& back() { return items_[size_ - 1]; }
    const TFrame& back() const { return items_[size_ - 1]; }
    TFrame& operator[](size_t i) { return items_[i]; }
    void push_back(const TFrame& f) { items_[size_++] = f; }
    void pop_back() { --size_; }

   private:
    std::unique_ptr<TFrame[]> items_;
    size_t size_ = 0;
  };

  TFrameStack frames_;
  // The real constants as Doubles, for the instructions that compute in Double.
  std::vector<double> doubles_;
  // Per routine: the registers after the result that own heap values (what leaving must free).
  std::vector<std::vector<uint16_t>> managed_;
  std::vector<THandler> handlers_;
  std::vector<TPending> pending_;
  int faultLine_ = 0;
};

}  // namespace kv::pascal
