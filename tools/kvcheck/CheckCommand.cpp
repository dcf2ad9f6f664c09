/*
 * Prints what is wrong with a test's questions, or where a text occurs in them, as tab-separated
 * lines. Run settles the mode and the path from the arguments, ReadTestFile loads the test from
 * either kind of file, and CheckProblems or FindText then walks the flat question list of the root
 * section and turns its outcome into the exit status. Exceptions from loading stop in Run, where
 * they become a message and kFailure; the two walks run outside that try block.
 */
#include "CheckCommand.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Question.h"
#include "model/QuestionMarker.h"
#include "model/QuestionPredicates.h"
#include "model/QuestionProblems.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "persist/ReadOnlyFileStream.h"
#include "persist/StreamIO.h"
#include "player/ContainerReader.h"

namespace kv::kvcheck {

namespace {

constexpr const char* kUsage = "usage: kvcheck FILE\n       kvcheck --find TEXT FILE\n";

// Model text for one output field: UTF-8, with the characters that would break a line or a
// field escaped.
std::string Field(const AnsiString& text) {
  std::string escaped;
  for (const char c : Cp1251::ToUtf8(text)) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      case '\n': escaped += "\\n"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void WriteLine(std::ostream& out, const TQuestion& question, const AnsiString& text) {
  out << question.Tag() << '\t' << StoredClassName(question.ClassType()) << '\t' << Field(text)
      << '\n';
}

// Whether the file starts with a bag record's signature (a player file starts with the
// executable's header).
bool IsBagRecord(TStream& file) {
  uint32_t signature = 0;
  // A file shorter than four bytes gives a short read and counts as no bag record, so it goes on
  // to the container reader.
  const bool whole = file.Read(&signature, sizeof signature) == sizeof signature;
  // Rewinds the probe, since the reader chosen next must see the file from its first byte.
  file.SetPosition(0);
  return whole && signature == kBagSignature;
}

void ReadTestRecord(TStream& stream, int64_t available, TkvTest& test) {
  TBagReader reader(stream, available);
  // The type name is compared before Load, so a record of another class is refused with its own
  // name in the message and never loaded into the test.
  if (!Cp1251::SameText(reader.TypeName(), StoredClassName(ClassOf<TkvTest>())))
    throw Exception("The file holds a \"" + Cp1251::ToUtf8(reader.TypeName()) +
                    "\" record, not a test.");
  GetStorable(test).Load(reader);
  reader.Commit();
}

int CheckProblems(const TkvTest& test, std::ostream& out) {
  bool any = false;
  const TkvSection& root = test.Section();
  for (int i = 0; i < root.FlatQuestionCount(); ++i) {
    const TQuestion& question = root.FlatQuestions(i);
    for (const AnsiString& message : ListQuestionProblems(question)) {
      WriteLine(out, question, message);
      any = true;
    }
  }
  return any ? kFindings : kClean;
}

int FindText(const TkvTest& test, const AnsiString& text, std::ostream& out) {
  TTextQuestionPredicate predicate;
  predicate.SetText(text);
  bool any = false;
  const TkvSection& root = test.Section();
  for (int i = 0; i < root.FlatQuestionCount(); ++i) {
    const TQuestion& question = root.FlatQuestions(i);
    // A fresh list for each question, so the markers of one question are not printed again under
    // the next.
    TQuestionMarkerList markers;
    if (!predicate.IsSatisfiedBy(question, markers)) continue;
    for (const auto& marker : markers) WriteLine(out, question, marker->Text());
    any = true;
  }
  // The opposite of CheckProblems: a hit is success here, so a script can test for the presence of
  // a text by status 0.
  return any ? kClean : kFindings;
}

int Usage(std::ostream& err) {
  err << kUsage;
  return kFailure;
}

}  // namespace

std::unique_ptr<TkvTest> ReadTestFile(const std::string& path) {
  TReadOnlyFileStream file(path);
  auto test = std::make_unique<TkvTest>();
  if (IsBagRecord(file)) {
    ReadTestRecord(file, file.Size(), *test);
    return test;
  }
  TContainerReader container(file);
  // The payload opens with the byte length of the test record. That length, not the size of the
  // file, bounds the bag reader.
  const int32_t length = ReadInt32(container.Payload());
  if (length < 0) throw EDamagedContainer("Файл поврежден.");
  ReadTestRecord(container.Payload(), length, *test);
  test->SetTitle(container.Title());
  return test;
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Stays without a value in check mode, and the last line of Run chooses the walk by that.
  std::optional<AnsiString> text;
  std::string path;
  // A lone "--find" is not taken for a file name; it falls through to the usage.
  if (args.size() == 1 && args[0] != "--find") {
    path = args[0];
  } else if (args.size() == 3 && args[0] == "--find") {
    text = Cp1251::TryFromUtf8(args[1]);
    if (!text) {
      err << "kvcheck: the text cannot be written in Windows-1251.\n";
      return kFailure;
    }
    if (text->empty()) {
      err << "kvcheck: the text to find is empty.\n";
      return kFailure;
    }
    path = args[2];
  } else {
    return Usage(err);
  }
  std::unique_ptr<TkvTest> test;
  try {
    test = ReadTestFile(path);
  } catch (const std::exception& e) {
    err << "kvcheck: " << path << ": " << e.what() << '\n';
    return kFailure;
  }
  return text ? FindText(*test, *text, out) : CheckProblems(*test, out);
}

}  // namespace kv::kvcheck
