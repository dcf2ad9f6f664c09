// TPaper's text operations: the texts made from a paper, and search, replace and filling from
// plain text.
#include "paper/Paper.h"

#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/TPO.h"
#include "persist/Cp1251.h"
#include "persist/TextUtils.h"

namespace kv {

namespace {

// The lines of `text`, split at "\r\n", "\r" or "\n"; an empty text is one empty line.
TStrings SplitLines(std::string_view text) {
  // Starting with one empty line keeps back() valid from the first character on. A break at the
  // end leaves an empty last line: "a\r\n" gives "a" and "".
  TStrings lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

}  // namespace

bool TPaper::HasContent() const {
  for (const auto& object : objects_)
    if (object->HasContent()) return true;
  return false;
}

int TPaper::TextLength() const {
  int length = 0;
  for (const auto& object : objects_) length += object->Length();
  return length;
}

AnsiString TPaper::GetSearchText() const {
  AnsiString text;
  for (const auto& object : objects_) text += object->GetText();
  return text;
}

AnsiString TPaper::GetText() const {
  AnsiString text;
  const TClass* previous = nullptr;
  for (const auto& object : objects_) {
    if (const auto* run = dynamic_cast<const TTPO*>(object)) {
      text += run->Text();
    } else if (&object->ClassType() != previous) {
      text += Is<TGPO>(*object) ? "..." : " ";
    }
    previous = &object->ClassType();
  }
  return text;
}

AnsiString TPaper::GetPlainText() const {
  AnsiString text;
  bool spaceBeforeRun = false;
  for (const auto& object : objects_) {
    if (const auto* run = dynamic_cast<const TTPO*>(object)) {
      if (spaceBeforeRun) text += ' ';
      spaceBeforeRun = false;
      text += run->Text();
    } else if (Is<TLPO>(*object)) {
      text += "\r\n";
    } else {
      // The space is owed, not written: several pictures before a run give one space, and pictures
      // with no run after them give none. A line break does not cancel it, so picture, break, "b"
      // gives "\r\n b".
      spaceBeforeRun = true;
    }
  }
  return text;
}

void TPaper::FindText(std::string_view text, std::vector<int>& positions) const {
  if (text.empty()) return;
  // Upper-casing both sides makes the search ignore case. Positions found in the upper-cased copy
  // are reported as positions in the run, so UpperCase must keep the length.
  const AnsiString needle = Cp1251::UpperCase(text);
  int offset = 0;
  for (const auto& object : objects_) {
    if (const auto* run = dynamic_cast<const TTPO*>(object)) {
      const AnsiString haystack = Cp1251::UpperCase(run->Text());
      // The search resumes after the whole match, so matches never overlap: "aa" in "aaaa" is
      // found at 0 and 2. Each run is searched alone, so text split between two runs is not found.
      for (size_t at = haystack.find(needle); at != AnsiString::npos;
           at = haystack.find(needle, at + needle.size()))
        positions.push_back(offset + static_cast<int>(at));
    }
    offset += object->Length();
  }
}

int TPaper::ReplaceText(std::string_view oldText, std::string_view newText) {
  int count = 0;
  TPaperUpdate update(*this);
  // The body moves i itself, because one run may turn into several objects or into none.
  for (int i = 0; i < Count();) {
    auto* run = dynamic_cast<TTPO*>(objects_[static_cast<size_t>(i)]);
    if (run == nullptr) {
      ++i;
      continue;
    }
    const TReplaceResult replaced = ReplaceAll(run->Text(), oldText, newText, false);
    if (replaced.count == 0) {
      ++i;
      continue;
    }
    count += replaced.count;
    const TStrings lines = SplitLines(replaced.text);
    if (lines.size() == 1 && !lines[0].empty()) {
      run->SetText(lines[0]);
      ++i;
      continue;
    }
    // The run gives way to its lines, which are copies and outlive it. Each insertion moves i on,
    // so new text is not searched again: "a;b" with ";" replaced by "\r\n" becomes "a", a break
    // and "b", and i grows by 3. An empty result inserts nothing, and i then points at the object
    // that followed.
    Delete(i);
    for (size_t line = 0; line < lines.size(); ++line) {
      if (line > 0) Insert(std::make_unique<TLPO>(), i++);
      if (!lines[line].empty()) Insert(std::make_unique<TTPO>(lines[line]), i++);
    }
  }
  return count;
}

void TPaper::SetPlainText(std::string_view text) {
  TPaperUpdate update(*this);
  Clear();
  AnsiString kept;
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 31 || c == '\r') kept.push_back(c);
  TStrings pieces;
  SplitText(kept, '\r', pieces);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) Add(std::make_unique<TLPO>());
    if (!pieces[i].empty()) Add(std::make_unique<TTPO>(pieces[i]));
  }
}

void TPaper::AppendText(std::string_view text) {
  TPaperUpdate update(*this);
  if (!IsEmpty()) {
    if (auto* last = dynamic_cast<TTPO*>(objects_.back())) {
      // Growing the last run avoids a second run beside it. Line breaks in the added text stay
      // inside the run; they are not split off here.
      last->SetText(last->Text() + AnsiString(text));
      return;
    }
  }
  Add(std::make_unique<TTPO>(AnsiString(text)));
}

void TPaper::StripEditorData() {
  TPaperUpdate update(*this);
  for (const auto& object : objects_) object->StripEditorData();
}

}  // namespace kv
