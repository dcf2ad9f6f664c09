// The standard library: the implementations of the host rows of the standard function table
// (StdFunctions.h), which the executor binds unless the host binds its own function under the
// same name (as it does for Round). The inline rows (Inc, Length, Copy, Format ...) are compiled
// to opcodes instead.
#pragma once

#include <vector>

#include "engines/pascal/HostCall.h"

namespace kv::pascal {

using TLibraryFunction = void (*)(THostCall& call);

// The implementation of the host row of a name (compared without case), or null when there is
// no such row.
TLibraryFunction FindLibraryFunction(const AnsiString& name);

// Text of a real as FloatToStr writes it: the general format with 15 significant digits, no
// trailing zeros, '.' as decimal separator, and the exponent form once the integer part would
// need more than 15 digits or the value is below 0.0001 ("0.333333333333333", "1E15",
// "-2.5E-7").
AnsiString FormatFloat(long double value);

// Format with the common directives %d %u %x %s %f %g %e %n %m and %%, with optional
// "-" (left align), width and ".precision" ("%5.2f", "%-8s", "%.3d"). Fails with
// ERunError-compatible kv::Exception "Format 'TEXT' invalid or incompatible with argument."
// when a directive does not match its argument or arguments are missing.
AnsiString FormatText(const AnsiString& format, const std::vector<THostValue>& args);

}  // namespace kv::pascal
