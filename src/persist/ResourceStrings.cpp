/*
 * Converts on each call, since a TResString holds only UTF-8.
 */
#include "persist/ResourceStrings.h"

#include "persist/Cp1251.h"

namespace kv {

AnsiString ResStrAnsi(const TResString& string) { return Cp1251::FromUtf8(string.Text()); }

}  // namespace kv
