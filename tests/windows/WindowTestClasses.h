// The classes the windows' tests need in the process-wide registry: the player's and the
// question views', registered once for the whole test program by the same function the views'
// tests use (a second registration of a group would fail: "Class ... already registered."). Only
// the multiple-choice and text-input kinds have views, so the tests use ordering questions as
// questions whose view cannot be made.
#pragma once

#include "views/ViewTestUtil.h"

namespace kv::test {

inline void EnsureWindowTestClassesRegistered() { EnsureViewClassesRegistered(); }

}  // namespace kv::test
