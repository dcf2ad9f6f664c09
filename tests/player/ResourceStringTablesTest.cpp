// The resource strings of every library together. Their numbers come from one numbered list, so
// no two libraries may use the same number, and each text must have a Windows-1251 form, since
// any of them may go into the model through ResStrAnsi. This is the one place that sees every
// table: a library that starts declaring resource strings adds its table to kLibraries. (The
// tables are constants in headers, so this program needs none of the user-interface libraries.)
#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <utility>

#include "model/ModelStrings.h"
#include "model/PredicateStrings.h"
#include "persist/Cp1251.h"
#include "persist/PersistStrings.h"
#include "persist/ResourceStrings.h"
#include "questions/QuestionCheckStrings.h"
#include "questions/QuestionStrings.h"
#include "session/SessionStrings.h"
#include "views/ViewStrings.h"
#include "windows/SessionResultStrings.h"
#include "windows/TestStudentStrings.h"

namespace kv {
namespace {

struct TLibraryStrings {
  std::string_view library;
  TResStringTable table;
};

constexpr TLibraryStrings kLibraries[] = {
    {"kv_persist", PersistStr::kTable},
    {"kv_model", ModelStr::kTable},
    {"kv_model (predicates)", PredicateStr::kTable},
    {"kv_questions", QuestionStr::kTable},
    {"kv_questions (checks)", QuestionCheckStr::kTable},
    {"kv_session", SessionStr::kTable},
    {"kv_views", ViewStr::kTable},
    {"kv_windows (testing window)", TestStudentStr::kTable},
    {"kv_windows (results window)", SessionResultStr::kTable},
};

TEST(ResourceStringTablesTest, NoTwoLibrariesShareANumber) {
  std::map<int, std::pair<std::string_view, std::string_view>> owners;  // number: library, text
  for (const TLibraryStrings& library : kLibraries) {
    for (const TResString* string : library.table) {
      const auto [owner, added] = owners.try_emplace(string->Id(), library.library, string->Text());
      if (!added)
        ADD_FAILURE() << "resource string " << string->Id() << " is declared by "
                      << owner->second.first << " (\"" << owner->second.second << "\") and by "
                      << library.library << " (\"" << string->Text() << "\")";
    }
  }
}

TEST(ResourceStringTablesTest, EveryTextHasAWindows1251Form) {
  for (const TLibraryStrings& library : kLibraries) {
    for (const TResString* string : library.table) {
      try {
        const AnsiString ansi = ResStrAnsi(*string);
        EXPECT_EQ(string->Text(), Cp1251::ToUtf8(ansi)) << string->Id();
      } catch (const EConvertError& e) {
        ADD_FAILURE() << library.library << ", resource string " << string->Id() << ": "
                      << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace kv
