/*
 * Turns a test held in memory into YAML text by walking its tree once and writing to a single
 * emitter, so the order of calls is the order of the document. The top map takes the title and
 * name, then the root section's modifiers, questions and subsections, then the profile. Questions
 * pass their texts, answer patterns and modifiers to smaller methods that several parts share.
 * Many settings are written only where they differ from what a missing key stands for, so these
 * conditions must agree with the defaults the reader applies. A class or option flag that has no
 * word in the source raises an exception, and no text is returned.
 */
#include "YamlSourceWriter.h"

#include <yaml-cpp/yaml.h>

#include <charconv>

#include <fmt/format.h>

#include "PaperContent.h"
#include "SourceVocabulary.h"
#include "model/ContentItem.h"
#include "model/ContentPackage.h"
#include "model/EvaluationModel.h"
#include "model/LabelExpression.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "model/kvmodScript.h"
#include "model/kvmodSetEvaluationModel.h"
#include "model/kvmodSetWeight.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/ArrangeCategory.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BasicTextPattern.h"
#include "questions/BindQuestion.h"
#include "questions/CompositeTextPattern.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SequenceQuestion.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "questions/kvmodNoCorrectAnswer.h"
#include "questions/kvmodNoSingleChoiceHint.h"
#include "questions/kvmodSetNoCorrectAnswerContent.h"
#include "questions/kvmodShuffle.h"

namespace kv {

namespace {

// The emitter expects UTF-8, so the model's texts are converted here before they are written.
std::string Utf8(const AnsiString& text) { return Cp1251::ToUtf8(text); }

// Gives the shortest decimal text that parses back to the same float: 0.1f becomes "0.1", where a
// conversion through double could show 0.10000000149. The buffer gets no terminating zero, so the
// length comes from result.ptr.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A literal block keeps a multi-line text of a paper readable; it is used only where reading it
// back gives the same text: printable characters, a first line that does not start with a space
// (it would set the indentation) and no final line break (the reader drops a paper's final line
// breaks, the block adds one).
bool FitsLiteralBlock(std::string_view text) {
  // An empty text contains no line break and returns on the first test, so back() is never called
  // on it.
  if (text.find('\n') == std::string_view::npos || text.back() == '\n') return false;
  // The cast matters where char is signed: the UTF-8 bytes of Cyrillic letters would be negative
  // there and count as control characters. A CR is refused as well, because YAML turns line breaks
  // in a block into LF.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') return false;
  // Leading blank lines do not set the indentation, the first line with content does. "\n  a" is
  // therefore refused for the space at index 1, while "\na" passes.
  const size_t first = text.find_first_not_of('\n');
  return first != std::string_view::npos && text[first] != ' ' && text[first] != '\t';
}

// Most methods write one value at the emitter's current position, so the caller must have just
// written a key or be inside a list. ModifierKeys, Profile and Section for the root write keys
// instead and need an open map.
class TYamlSourceWriter {
 public:
  explicit TYamlSourceWriter(const TPictureSink& pictures) : pictures_(pictures) {}

  std::string Write(const TTestSource& source);

 private:
  // A name, title or pattern: read back exactly as written, so a line break in it is written
  // inside quotes (a literal block would come back with a final line break of its own).
  void Text(const AnsiString& text);
  // A paper's text, which the reader takes without its final line breaks: a multi-line one goes
  // into a literal block where that gives the same text back.
  void PaperText(const AnsiString& text);
  void Content(const TPaper& paper);
  void Package(const TContentPackage& package);
  // The `script` key for a leading script modifier, then `modifiers` for the rest from `first`.
  void ModifierKeys(const TkvModifierList& list, int first);
  void Modifier(const TkvModifier& modifier);
  void Script(const TStrings& lines);
  void Section(const TkvSection& section, bool isRoot);
  void Question(const TQuestion& question);
  void Pattern(const TTextPattern& pattern);
  void Profile(const TkvTestProfile& profile);

  // Held by reference: the sink must outlive the writer.
  const TPictureSink& pictures_;
  YAML::Emitter out_;
  // Number of questions started so far across all sections. Question compares it with the tag, so
  // a writer serves for one source only.
  int flat_index_ = 0;
};

std::string TYamlSourceWriter::Write(const TTestSource& source) {
  out_.SetIndent(2);
  out_ << YAML::BeginMap;
  out_ << YAML::Key << "title" << YAML::Value;
  Text(source.title);
  out_ << YAML::Key << "name" << YAML::Value;
  Text(source.test->Section().Name());
  // The root section adds its keys to the map already open here; its name has just been written
  // above.
  Section(source.test->Section(), true);
  Profile(*source.profile);
  out_ << YAML::EndMap;
  // The emitter remembers its first error and ignores what follows, so one check at the end covers
  // the whole walk.
  if (!out_.good()) throw Exception("Cannot write the test source: " + out_.GetLastError());
  return std::string(out_.c_str()) + "\n";
}

// An empty text is quoted because an empty plain value reads as null in YAML. For other
// single-line texts the emitter decides itself whether quotes are needed.
void TYamlSourceWriter::Text(const AnsiString& text) {
  const std::string utf8 = Utf8(text);
  if (utf8.empty() || utf8.find_first_of("\r\n") != std::string::npos)
    out_ << YAML::DoubleQuoted << utf8;
  else
    out_ << utf8;
}

void TYamlSourceWriter::PaperText(const AnsiString& text) {
  const std::string utf8 = Utf8(text);
  if (FitsLiteralBlock(utf8))
    out_ << YAML::Literal << utf8;
  else
    Text(text);
}

// Writes a paper in one of two forms: a single text value, or a list of texts and pictures in
// their order. The list is needed for any picture, for several parts, and for a lone text that
// ends with a line break, since the reader would drop that break from a single value. "a\nb"
// becomes a literal block, "a\n" a list with one quoted text.
void TYamlSourceWriter::Content(const TPaper& paper) {
  const std::vector<TContentPart> parts = ContentParts(paper);
  const bool plain = parts.empty() || (parts.size() == 1 && !parts[0].isPicture &&
                                       (parts[0].text.empty() || parts[0].text.back() != '\n'));
  if (plain) {
    PaperText(parts.empty() ? AnsiString() : parts[0].text);
    return;
  }
  out_ << YAML::BeginSeq;
  for (const TContentPart& part : parts) {
    if (!part.isPicture) {
      // Inside a list a text is taken as it is, final line breaks included.
      const std::string utf8 = Utf8(part.text);
      out_ << YAML::DoubleQuoted << utf8;
      continue;
    }
    // The sink receives the picture's class and bytes, and what it returns is written as the value
    // of the key. It is called during the walk, in document order.
    out_ << YAML::BeginMap << YAML::Key << "picture" << YAML::Value
         << pictures_(part.pictureClass, part.pictureBytes) << YAML::EndMap;
  }
  out_ << YAML::EndSeq;
}

// Each item is a paper of its own, so an item with pictures becomes a list inside this list.
void TYamlSourceWriter::Package(const TContentPackage& package) {
  out_ << YAML::BeginSeq;
  for (int i = 0; i < package.Count(); ++i) Content(package.Items(i).Content());
  out_ << YAML::EndSeq;
}

void TYamlSourceWriter::Script(const TStrings& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + Utf8(lines[i]);
  // The block's own final line break ends the last script line, so reading it back adds no line.
  // Appending "\nend" lets a script of one line pass the test for a line break, while its
  // characters and first indentation are still checked. A last line that is empty needs the quoted
  // form: {"a", ""} in a block would come back as {"a"}, but "a\n\n" gives both lines.
  if (!lines.empty() && !lines.back().empty() && FitsLiteralBlock(text + "\nend")) {
    out_ << YAML::Literal << text;
  } else {
    // Every line ends with its line break: the reader starts no line after the last one.
    std::string all;
    for (const AnsiString& line : lines) all += Utf8(line) + "\n";
    out_ << YAML::DoubleQuoted << all;
  }
}

// The separate key can only stand for a script at position `first`; a later one stays in the list
// so that the order survives. [script, weight] gives `script` and `modifiers: [weight]`, while
// [weight, script] gives only `modifiers` with both. Nothing is written when no modifier is left.
void TYamlSourceWriter::ModifierKeys(const TkvModifierList& list, int first) {
  if (first < list.Count())
    if (const auto* script = dynamic_cast<const TkvmodScript*>(&list.Items(first))) {
      out_ << YAML::Key << "script" << YAML::Value;
      Script(script->Script());
      ++first;
    }
  if (first >= list.Count()) return;
  out_ << YAML::Key << "modifiers" << YAML::Value << YAML::BeginSeq;
  for (int i = first; i < list.Count(); ++i) Modifier(list.Items(i));
  out_ << YAML::EndSeq;
}

void TYamlSourceWriter::Modifier(const TkvModifier& modifier) {
  const TClass& type = modifier.ClassType();
  // The modifiers without parameters are recognised by their exact class, so a class derived from
  // one of them goes on to the tests below instead of being written as its base.
  if (&type == &ClassOf<TkvmodShuffle>()) {
    out_ << "shuffle";
  } else if (&type == &ClassOf<TkvmodNoCorrectAnswer>()) {
    out_ << "no-correct-answer";
  } else if (&type == &ClassOf<TkvmodNoSingleChoiceHint>()) {
    out_ << "no-single-choice-hint";
  } else if (const auto* weight = dynamic_cast<const TkvmodSetWeight*>(&modifier)) {
    out_ << YAML::BeginMap << YAML::Key << "weight" << YAML::Value << weight->NewWeight()
         << YAML::EndMap;
  } else if (const auto* model = dynamic_cast<const TkvmodSetEvaluationModel*>(&modifier)) {
    out_ << YAML::BeginMap << YAML::Key << "evaluation" << YAML::Value
         << (Is<TevmLax>(model->Model()) ? "lax" : "dichotomic");
    // The word for the model is already in the emitter at this point, but the exception abandons
    // the whole text, so it never reaches the caller.
    if (!Is<TevmLax>(model->Model()) && !Is<TevmDichotomic>(model->Model()))
      throw Exception("The test source cannot express the evaluation model \"" +
                      StoredClassName(model->Model().ClassType()) + "\".");
    if (!model->QuestionClassNames().empty()) {
      out_ << YAML::Key << "classes" << YAML::Value << YAML::Flow << YAML::BeginSeq;
      for (const AnsiString& name : model->QuestionClassNames()) {
        // A class name that has a kind word is written as that word; any other name is kept as it
        // stands.
        const std::string_view word = KindWordOf(name);
        out_ << (word.empty() ? Utf8(name) : std::string(word));
      }
      out_ << YAML::EndSeq;
    }
    out_ << YAML::EndMap;
  } else if (const auto* text = dynamic_cast<const TkvmodSetNoCorrectAnswerContent*>(&modifier)) {
    out_ << YAML::BeginMap << YAML::Key << "no-correct-answer-text" << YAML::Value;
    Content(text->Content());
    out_ << YAML::EndMap;
  } else if (const auto* script = dynamic_cast<const TkvmodScript*>(&modifier)) {
    // Reached by a script that is not the leading modifier, and by every script of the profile,
    // which has no separate key for one.
    out_ << YAML::BeginMap << YAML::Key << "script" << YAML::Value;
    Script(script->Script());
    out_ << YAML::EndMap;
  } else {
    throw Exception("The test source cannot express the modifier \"" + StoredClassName(type) +
                    "\".");
  }
}

// Writes a section and, by recursion, its subsections. A subsection opens and closes its own map,
// the root uses the one Write opened.
void TYamlSourceWriter::Section(const TkvSection& section, bool isRoot) {
  if (!isRoot) {
    out_ << YAML::BeginMap << YAML::Key << "name" << YAML::Value;
    Text(section.Name());
  }
  ModifierKeys(section.Modifiers(), 0);
  // Questions must come before subsections, because the running question number follows this
  // order. With two questions in the root and one in its subsection, the numbers are 1, 2 and 3.
  if (section.QuestionCount() > 0) {
    out_ << YAML::Key << "questions" << YAML::Value << YAML::BeginSeq;
    for (int i = 0; i < section.QuestionCount(); ++i) Question(section.Questions(i));
    out_ << YAML::EndSeq;
  }
  if (section.SectionCount() > 0) {
    out_ << YAML::Key << "sections" << YAML::Value << YAML::BeginSeq;
    for (int i = 0; i < section.SectionCount(); ++i) Section(section.Sections(i), false);
    out_ << YAML::EndSeq;
  }
  if (!isRoot) out_ << YAML::EndMap;
}

void TYamlSourceWriter::Pattern(const TTextPattern& pattern) {
  if (const auto* basic = dynamic_cast<const TBasicTextPattern*>(&pattern)) {
    // The short form carries no settings, so it is allowed only when the settings are the defaults
    // and the grade is 1. Otherwise a map is written that names just the deviations: a pattern
    // whose only change is a grade of 0.5 gets `match` and `grade`.
    if (basic->HasDefaultSettings() && basic->Quality() == 1.0f) {
      Text(basic->CriterionText());
      return;
    }
    out_ << YAML::BeginMap << YAML::Key << "match" << YAML::Value;
    Text(basic->CriterionText());
    if (basic->Quality() != 1.0f)
      out_ << YAML::Key << "grade" << YAML::Value << FloatText(basic->Quality());
    if (basic->IsCaseSensitive()) out_ << YAML::Key << "case-sensitive" << YAML::Value << true;
    if (!basic->IsNumberAware()) out_ << YAML::Key << "numbers" << YAML::Value << false;
    if (!basic->AreWildcardsSupported()) out_ << YAML::Key << "wildcards" << YAML::Value << false;
    if (!basic->AreSpacesConsidered()) out_ << YAML::Key << "spaces" << YAML::Value << false;
    // Precision is compared as text, so any spelling other than exactly "0" is written out, and
    // the quotes keep that spelling.
    if (basic->Precision() != "0")
      out_ << YAML::Key << "precision" << YAML::Value << YAML::DoubleQuoted
           << Utf8(basic->Precision());
    out_ << YAML::EndMap;
  } else if (const auto* regexp = dynamic_cast<const TRegExpTextPattern*>(&pattern)) {
    // Inside double quotes the emitter escapes backslashes, so \d+ appears as "\\d+" in the file
    // and reads back unchanged.
    out_ << YAML::BeginMap << YAML::Key << "regexp" << YAML::Value << YAML::DoubleQuoted
         << Utf8(regexp->RegExp());
    if (regexp->Quality() != 1.0f)
      out_ << YAML::Key << "grade" << YAML::Value << FloatText(regexp->Quality());
    if (regexp->IsCaseSensitive()) out_ << YAML::Key << "case-sensitive" << YAML::Value << true;
    if (!regexp->PreprocessSpaces())
      out_ << YAML::Key << "preprocess-spaces" << YAML::Value << false;
    if (!regexp->NormalizeSentence())
      out_ << YAML::Key << "normalize-sentence" << YAML::Value << false;
    out_ << YAML::EndMap;
  } else if (const auto* composite = dynamic_cast<const TCompositeTextPattern*>(&pattern)) {
    out_ << YAML::BeginMap << YAML::Key << "any" << YAML::Value << YAML::BeginSeq;
    // Members may be composites themselves; the recursion then nests one `any` in another.
    for (int i = 0; i < composite->Count(); ++i) Pattern(composite->Get(i));
    out_ << YAML::EndSeq << YAML::EndMap;
  } else {
    throw Exception("The test source cannot express the answer pattern \"" +
                    StoredClassName(pattern.ClassType()) + "\".");
  }
}

void TYamlSourceWriter::Question(const TQuestion& question) {
  // Counted before anything else and for disabled questions too; skipping one would shift the
  // expected tag of all that follow.
  ++flat_index_;
  const std::string className = StoredClassName(question.ClassType());
  const std::string_view kind = KindWordOf(className);
  if (kind.empty())
    throw Exception("The test source cannot express the question class \"" + className + "\".");
  out_ << YAML::BeginMap << YAML::Key << "kind" << YAML::Value << std::string(kind);
  out_ << YAML::Key << "text" << YAML::Value;
  // The cast is to a reference, so a question that is not a TPaperQuestion raises std::bad_cast
  // here.
  Content(dynamic_cast<const TPaperQuestion&>(question).Question());
  if (question.Points() != 1) out_ << YAML::Key << "weight" << YAML::Value << question.Points();

  const TEvaluationModel* model = question.EvaluationModel();
  // A fresh default model is made only to compare classes. No model at all is written as "none", a
  // model of the default class gets no key, and another class needs its word.
  const std::unique_ptr<TEvaluationModel> byDefault = question.DefaultEvaluationModel();
  if (!model) {
    out_ << YAML::Key << "evaluation" << YAML::Value << "none";
  } else if (&model->ClassType() != &byDefault->ClassType()) {
    if (!Is<TevmLax>(*model) && !Is<TevmDichotomic>(*model))
      throw Exception("The test source cannot express the evaluation model \"" +
                      StoredClassName(model->ClassType()) + "\".");
    out_ << YAML::Key << "evaluation" << YAML::Value
         << (Is<TevmLax>(*model) ? "lax" : "dichotomic");
  }
  if (!question.Labels().empty()) {
    out_ << YAML::Key << "labels" << YAML::Value << YAML::Flow << YAML::BeginSeq;
    for (const AnsiString& label : question.Labels()) out_ << Utf8(label);
    out_ << YAML::EndSeq;
  }
  if (question.Disabled()) out_ << YAML::Key << "disabled" << YAML::Value << true;
  // The test hands out tags in its flattened order; only another tag needs saying.
  if (question.Tag() != flat_index_) out_ << YAML::Key << "tag" << YAML::Value << question.Tag();

  // Index of the first modifier that ModifierKeys still has to write; it becomes 1 when a leading
  // shuffle is expressed by the absence of the `shuffle` key.
  int firstModifier = 0;
  if (const auto* choice = dynamic_cast<const TTestQuestion*>(&question)) {
    const TkvModifierList& list = question.Modifiers();
    // Shuffling is the default for a choice question, so only a list that does not start with it
    // needs a key. [shuffle, weight] writes just `modifiers: [weight]`; [weight, shuffle] writes
    // `shuffle: false` and keeps both modifiers in the list, in their order.
    if (list.Count() > 0 && &list.Items(0).ClassType() == &ClassOf<TkvmodShuffle>())
      firstModifier = 1;
    else
      out_ << YAML::Key << "shuffle" << YAML::Value << false;
    if (choice->SingleChoice()) out_ << YAML::Key << "single-choice" << YAML::Value << true;
    out_ << YAML::Key << "options" << YAML::Value << YAML::BeginSeq;
    for (int i = 0; i < choice->AnswerCount(); ++i) {
      const TTestAnswer& answer = choice->GetAnswer(i);
      // The right answer is kept in the question's state by option index, not in the option
      // itself.
      const bool right = choice->State().Contains(i);
      // An option takes one of three forms. A wrong one without flags is its bare content, a right
      // one without flags is a map with the content under `right`, and one with flags has the
      // content under `text`, where `right` is just true.
      if (answer.Flags() == 0 && !right) {
        Content(answer.Paper());
        continue;
      }
      out_ << YAML::BeginMap;
      if (answer.Flags() == 0) {
        out_ << YAML::Key << "right" << YAML::Value;
        Content(answer.Paper());
      } else {
        // Any bit besides the two known flags stops the export, since it would otherwise be lost
        // without notice.
        if (answer.Flags() & ~(TTestAnswer::kFixedPosition | TTestAnswer::kNoCorrectAnswerOption))
          throw Exception(
              fmt::format("The test source cannot express the option flags {}.", answer.Flags()));
        out_ << YAML::Key << "text" << YAML::Value;
        Content(answer.Paper());
        if (right) out_ << YAML::Key << "right" << YAML::Value << true;
        if (answer.Flags() & TTestAnswer::kFixedPosition)
          out_ << YAML::Key << "fixed" << YAML::Value << true;
        if (answer.Flags() & TTestAnswer::kNoCorrectAnswerOption)
          out_ << YAML::Key << "no-correct-answer" << YAML::Value << true;
      }
      out_ << YAML::EndMap;
    }
    out_ << YAML::EndSeq;
  } else if (const auto* typed = dynamic_cast<const TSimpleQuestion*>(&question)) {
    const TCompositeTextPattern& patterns = typed->RightAnswer();
    // Null unless there is exactly one pattern and it is a basic one. Only then, with default
    // settings and a grade of 1, is the short `answer` key enough; all other cases list their
    // patterns.
    const auto* only =
        patterns.Count() == 1 ? dynamic_cast<const TBasicTextPattern*>(&patterns.Get(0)) : nullptr;
    if (only && only->HasDefaultSettings() && only->Quality() == 1.0f) {
      out_ << YAML::Key << "answer" << YAML::Value;
      Text(only->CriterionText());
    } else {
      out_ << YAML::Key << "patterns" << YAML::Value << YAML::BeginSeq;
      for (int i = 0; i < patterns.Count(); ++i) Pattern(patterns.Get(i));
      out_ << YAML::EndSeq;
    }
  } else if (const auto* ordering = dynamic_cast<const TSequenceQuestion*>(&question)) {
    out_ << YAML::Key << "order" << YAML::Value;
    Package(ordering->Sequence());
    if (ordering->Trash().Count() > 0) {
      out_ << YAML::Key << "distractors" << YAML::Value;
      Package(ordering->Trash());
    }
    // Zero in either count leaves the key out.
    if (ordering->SequenceItemsUsed())
      out_ << YAML::Key << "use" << YAML::Value << ordering->SequenceItemsUsed();
    if (ordering->TrashItemsUsed())
      out_ << YAML::Key << "use-distractors" << YAML::Value << ordering->TrashItemsUsed();
  } else if (const auto* matching = dynamic_cast<const TBindQuestion*>(&question)) {
    // Left item i belongs to right item i, and right items beyond the last left one have no
    // partner. Three left and five right items give three pairs and two entries under `extra`. The
    // loop below relies on there being at least as many right items as left ones.
    const int pairs = matching->Left().Count();
    if (matching->Right().Count() < pairs)
      throw Exception(
          "The test source cannot express a matching question with fewer right "
          "items than left ones.");
    out_ << YAML::Key << "pairs" << YAML::Value << YAML::BeginSeq;
    for (int i = 0; i < pairs; ++i) {
      // The flow style applies to this pair only. Literal blocks are not allowed inside it, so the
      // emitter puts a multi-line text in quotes here.
      out_ << YAML::Flow << YAML::BeginSeq;
      Content(matching->Left().Items(i).Content());
      Content(matching->Right().Items(i).Content());
      out_ << YAML::EndSeq;
    }
    out_ << YAML::EndSeq;
    if (matching->Right().Count() > pairs) {
      out_ << YAML::Key << "extra" << YAML::Value << YAML::BeginSeq;
      for (int i = pairs; i < matching->Right().Count(); ++i)
        Content(matching->Right().Items(i).Content());
      out_ << YAML::EndSeq;
    }
    if (matching->LeftItemsUsed())
      out_ << YAML::Key << "use" << YAML::Value << matching->LeftItemsUsed();
    // Using no extra items is a special value of its own and is tested first; zero writes no key,
    // and a positive count is written as a number.
    if (matching->RightExtraItemsUsed() == TBindQuestion::kNoExtraItems)
      out_ << YAML::Key << "use-extra" << YAML::Value << "none";
    else if (matching->RightExtraItemsUsed() > 0)
      out_ << YAML::Key << "use-extra" << YAML::Value << matching->RightExtraItemsUsed();
  } else if (const auto* arrange = dynamic_cast<const TArrangeQuestion*>(&question)) {
    out_ << YAML::Key << "categories" << YAML::Value << YAML::BeginSeq;
    for (int i = 0; i < arrange->CategoryCount(); ++i) {
      const TArrangeCategory& category = arrange->Category(i);
      out_ << YAML::BeginMap << YAML::Key << "title" << YAML::Value;
      Content(category.Title().Content());
      out_ << YAML::Key << "items" << YAML::Value;
      Package(category.Data());
      out_ << YAML::EndMap;
    }
    out_ << YAML::EndSeq;
    if (arrange->ItemsUsed()) out_ << YAML::Key << "use" << YAML::Value << arrange->ItemsUsed();
    if (arrange->MinItemsPerCategoryUsed())
      out_ << YAML::Key << "min-per-category" << YAML::Value << arrange->MinItemsPerCategoryUsed();
  }
  // Comes after the keys of the question's kind, because the choice branch decides whether the
  // leading shuffle is skipped.
  ModifierKeys(question.Modifiers(), firstModifier);
  out_ << YAML::EndMap;
}

// The `profile` map is written even when all its settings are defaults and it stays empty.
void TYamlSourceWriter::Profile(const TkvTestProfile& profile) {
  TkvTestProfile defaults;
  SetDefaultProfile(defaults);
  const TkvWorkConfiguration& configuration = profile.Configuration();
  out_ << YAML::Key << "profile" << YAML::Value << YAML::BeginMap;
  if (!profile.Title().empty()) {
    out_ << YAML::Key << "title" << YAML::Value;
    Text(profile.Title());
  }
  if (configuration.QuestionsPerSection())
    out_ << YAML::Key << "questions-per-section" << YAML::Value
         << configuration.QuestionsPerSection();
  if (configuration.TimeLimitMinutes())
    out_ << YAML::Key << "time-limit" << YAML::Value << configuration.TimeLimitMinutes();
  // The table supplies the key, the default and a pointer to the member. `configuration.*s.flag`
  // reads the member that s.flag points to, so a switch added to the table is written without a
  // change here.
  for (const TConfigurationSwitch& s : ConfigurationSwitches())
    if (configuration.*s.flag != s.byDefault)
      out_ << YAML::Key << std::string(s.word) << YAML::Value << configuration.*s.flag;
  const AnsiString& filter = configuration.LabelExpression().Text();
  if (!filter.empty()) {
    out_ << YAML::Key << "label-filter" << YAML::Value << YAML::DoubleQuoted << Utf8(filter);
    // What a missing `use-label-filter` means depends on the filter: with a filter text it means
    // on, without one off. Only the opposite case is written, and the branch below handles a
    // switch that is on while the text is empty.
    if (!configuration.UseLabelExpression)
      out_ << YAML::Key << "use-label-filter" << YAML::Value << false;
  } else if (configuration.UseLabelExpression) {
    out_ << YAML::Key << "use-label-filter" << YAML::Value << true;
  }
  // The count separates three cases: no flag set gives "none", all set gives no key, and anything
  // between lists the words of the flags that are set.
  int shown = 0;
  for (const TResultFlag& f : ResultFlags()) shown += profile.ResultPolicy().*f.flag ? 1 : 0;
  if (shown == 0) {
    out_ << YAML::Key << "results" << YAML::Value << "none";
  } else if (shown < static_cast<int>(ResultFlags().size())) {
    out_ << YAML::Key << "results" << YAML::Value << YAML::BeginSeq;
    for (const TResultFlag& f : ResultFlags())
      if (profile.ResultPolicy().*f.flag) out_ << std::string(f.word);
    out_ << YAML::EndSeq;
  }
  if (profile.ModifierList().Count() > 0) {
    out_ << YAML::Key << "modifiers" << YAML::Value << YAML::BeginSeq;
    for (int i = 0; i < profile.ModifierList().Count(); ++i)
      Modifier(profile.ModifierList().Items(i));
    out_ << YAML::EndSeq;
  }
  if (!profile.MarkScale().IsEmpty()) {
    out_ << YAML::Key << "marks" << YAML::Value << YAML::BeginSeq;
    // Each mark is a short list of the mark's text and its bound, in the order the scale holds
    // them.
    for (const TMarkScaleItem& item : profile.MarkScale().Items())
      out_ << YAML::Flow << YAML::BeginSeq << Utf8(item.mark) << FloatText(item.bound)
           << YAML::EndSeq;
    out_ << YAML::EndSeq;
  }
  out_ << YAML::EndMap;
}

}  // namespace

// The writer lives for this call only, so the emitter and the question count start fresh each
// time. Pictures go to the sink during the walk, so if an exception comes, those met before it
// have already been handed over.
std::string WriteYamlSource(const TTestSource& source, const TPictureSink& pictures) {
  return TYamlSourceWriter(pictures).Write(source);
}

}  // namespace kv
