// The numbered resource strings: the program's fixed texts that a student or a teacher may see.
// Each library that has such texts declares them in its own header, one named constant per text
// (persist/PersistStrings.h, model/ModelStrings.h, questions/QuestionStrings.h,
// session/SessionStrings.h), and a use site names the constant:
//
//   throw Exception(std::string(ResStr(ModelStr::InvalidMarkScale)));
//
// How it holds together:
// - A constant is a TResString that carries its number and its UTF-8 text. ResStr reads the text
//   from the constant, so nothing is looked up or registered at run time and the foundation does
//   not know the other libraries' texts. (A registrar object per library would be fragile: the
//   linker drops an object file of a static library that nothing refers to. Here the use site
//   refers to the text itself.) No stored data names a text by its number, so there is no lookup
//   by number at all.
// - ResStr takes a TResString only, and its constructor is consteval: a bare number
//   (ResStr(65264)), a braced one (ResStr({65264})) or a misspelt name does not compile, and a
//   declaration with a number outside 0..65535 or an empty text fails to compile.
// - A library lists its texts once, as an X-macro passed to KV_RESOURCE_STRINGS, which makes the
//   constants and the library's `kTable` from the same lines and checks at compile time that the
//   library's numbers are distinct. Numbers must also be distinct across libraries (they come
//   from one numbered list); tests/player/ResourceStringTablesTest.cpp checks every table
//   together, the one place that sees them all, and checks that each text has a Windows-1251 form.
#pragma once

#include <span>
#include <string_view>

#include "persist/AnsiString.h"

namespace kv {

class TResString {
 public:
  consteval TResString(int id, std::string_view text) : id_(id), text_(text) {
    // Reaching a throw here makes the declaration fail to compile.
    if (id < 0 || id > 65535) throw "a resource string number is 0..65535";
    if (text.empty()) throw "a resource string has a text";
  }

  constexpr int Id() const { return id_; }
  constexpr std::string_view Text() const { return text_; }

 private:
  int id_;
  std::string_view text_;
};

// One library's strings, as KV_RESOURCE_STRINGS makes them.
using TResStringTable = std::span<const TResString* const>;

// The text in UTF-8 (for messages and the user interface).
constexpr std::string_view ResStr(const TResString& string) { return string.Text(); }

// The same text in Windows-1251, for texts that go into the model. Fails with EConvertError when
// the text holds a character the code page lacks (the program's own texts are checked not to).
AnsiString ResStrAnsi(const TResString& string);

// True when no two strings of `table` share a number.
constexpr bool HasDistinctIds(TResStringTable table) {
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = i + 1; j < table.size(); ++j)
      if (table[i]->Id() == table[j]->Id()) return false;
  return true;
}

}  // namespace kv

// KV_RESOURCE_STRINGS(LIST) declares, in the namespace where it stands, one TResString constant
// per entry of LIST and `kTable`, the addresses of them all, and checks at compile time that no
// two share a number. LIST is an X-macro: LIST(S) expands to S(Name, number, "text") per string.
#define KV_RES_STRING_CONSTANT_(name, id, text) inline constexpr ::kv::TResString name{id, text};
#define KV_RES_STRING_ADDRESS_(name, id, text) &name,
#define KV_RESOURCE_STRINGS(LIST)                                                     \
  LIST(KV_RES_STRING_CONSTANT_)                                                       \
  inline constexpr const ::kv::TResString* kTable[] = {LIST(KV_RES_STRING_ADDRESS_)}; \
  static_assert(::kv::HasDistinctIds(kTable), "two resource strings share a number")
