// The standard library: one table of native functions by name. Each entry has the declaration
// the compiler reads (as if the system unit declared it) and the implementation the executor
// binds unless the host binds its own function under the same name (as it does for Round).
// Generic routines (Inc, Length, Copy, Format ...) are compiled inline instead; see TBuiltin.
#pragma once

#include <functional>
#include <vector>

#include "engines/pascal/HostCall.h"

namespace kv::pascal {

struct TLibraryFunction {
  const char* declaration;     // "function Sqrt(X: Extended): Extended;"
  const char* name;            // "Sqrt"
  THostFunction function;
};

const std::vector<TLibraryFunction>& LibraryFunctions();

// The library function of a name (compared without case), or null.
const TLibraryFunction* FindLibraryFunction(const AnsiString& name);

// Text of a real as FloatToStr writes it: the shortest form that reads back as the same Double
// value, with '.' as decimal separator and an exponent for very large or small values
// ("0.1", "1E20", "-2.5E-7").
AnsiString FormatFloat(long double value);

// Format with the common directives %d %u %x %s %f %g %e %n %m and %%, with optional
// "-" (left align), width and ".precision" ("%5.2f", "%-8s", "%.3d"). Fails with
// ERunError-compatible kv::Exception "Format 'TEXT' invalid or incompatible with argument."
// when a directive does not match its argument or arguments are missing.
AnsiString FormatText(const AnsiString& format, const std::vector<THostValue>& args);

}  // namespace kv::pascal
