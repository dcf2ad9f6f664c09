// The classes the windows' tests need in the process-wide registry: the player's and the
// question views', registered once for the whole test program by the same function the views'
// tests use (a second registration of a group would fail: "Class ... already registered."). Every
// kind of the player has a view; TUnviewableQuestion is the question whose view cannot be made.
#pragma once

#include "questions/TestQuestion.h"
#include "views/ViewTestUtil.h"

namespace kv::test {

inline void EnsureWindowTestClassesRegistered() { EnsureViewClassesRegistered(); }

// A multiple-choice question of a class that the registry does not describe, so that no host
// finds a view for it ("Class "UnviewableQuestion" not found."); the session takes it like any
// other question.
class TUnviewableQuestion : public TTestQuestion {
  KV_CLASS(TUnviewableQuestion, TTestQuestion)
};

}  // namespace kv::test
