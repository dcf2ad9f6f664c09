/*
 * Decodes a paper's Windows-1251 text to Unicode for use as an accessible name.
 */
#include "views/AccessibleText.h"

#include "paper/Paper.h"
#include "ui/QtText.h"

namespace kv {

QString AccessibleText(const TPaper& paper) { return ToQString(paper.GetText()); }

}  // namespace kv
