// The name under which assistive technology (a screen reader) reads a control that shows a
// paper: the paper's one-line text, line breaks as spaces and pictures as "...", so that an
// option or an item is read as the student sees it.
#pragma once

#include <QString>

namespace kv {

class TPaper;

QString AccessibleText(const TPaper& paper);

}  // namespace kv
