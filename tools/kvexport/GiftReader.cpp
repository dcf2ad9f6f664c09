/*
 * Converts a GIFT question bank into a test source with a default profile. Parse cuts the text
 * into blocks at blank lines and hands each block to Question, which recognises the kind of
 * question by its answers and calls the builder for it; AddQuestion then sets the text and puts
 * the result into the current section. Things the player cannot ask are left out with a note,
 * while malformed input throws ESourceError. Both carry positions in the file, which is why a
 * block remembers the offset of each of its characters.
 */
#include "GiftReader.h"

#include <fmt/format.h>

#include "PaperContent.h"
#include "SourceFile.h"
#include "SourceVocabulary.h"
#include "model/ContentItem.h"
#include "model/ContentPackage.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "persist/Decimal.h"
#include "questions/BasicTextPattern.h"
#include "questions/BindQuestion.h"
#include "questions/CompositeTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "questions/kvmodShuffle.h"

namespace kv {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsSpace(text[start])) ++start;
  while (end > start && IsSpace(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

// The position of the first `c` at or after `from` that no backslash escapes, or npos.
size_t FindUnescaped(std::string_view text, char c, size_t from) {
  // Steps over a backslash together with the character after it. In "a\}b}" a search for "}" gives
  // 4, not 2.
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

size_t FindUnescaped(std::string_view text, std::string_view what, size_t from) {
  // Adding on the left keeps the test right for a text shorter than `what`; a subtraction of the
  // unsigned sizes would wrap round.
  for (size_t i = from; i + what.size() <= text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text.substr(i, what.size()) == what) return i;
  }
  return std::string_view::npos;
}

// The text with the escapes resolved: \n is a line break, \X is X for the special characters;
// a backslash before anything else stays. Line breaks of the source are spaces.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash at the very end has nothing to escape and is kept. The characters of a pair are
    // consumed together, so two backslashes followed by "n" give one backslash and an "n", not a
    // line break.
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (std::string_view("~=#{}:\\").find(next) != std::string_view::npos) {
        out += next;
        ++i;
        continue;
      }
    }
    out += c == '\n' ? ' ' : c;
  }
  return out;
}

// An exact decimal as a mantissa and a count of fraction digits.
struct TFixed {
  int64_t mantissa = 0;
  int scale = 0;
};

std::optional<TFixed> ParseFixed(std::string_view text) {
  const std::optional<TDecimal> decimal = ParseDecimal(text);
  if (!decimal) return std::nullopt;
  const std::string digits = decimal->integerDigits + decimal->fractionDigits;
  // Seventeen digits fit in int64_t with room for at least one more factor of ten. Longer numbers
  // give no value, and the callers report them as malformed.
  if (digits.size() > 17) return std::nullopt;
  TFixed fixed;
  // The decimal sign is left out of the digits and remembered as the scale: "-1.25" gives the
  // mantissa -125 and the scale 2.
  for (const char d : digits) fixed.mantissa = fixed.mantissa * 10 + (d - '0');
  if (decimal->negative) fixed.mantissa = -fixed.mantissa;
  fixed.scale = static_cast<int>(decimal->fractionDigits.size());
  return fixed;
}

// Brings two numbers to the larger scale, so that their mantissas can be compared, added and
// subtracted directly. 1.5 and 2.25 become 150 and 225, both with scale 2. At most one of the
// loops does any work.
void Align(TFixed& a, TFixed& b) {
  while (a.scale < b.scale) {
    a.mantissa *= 10;
    ++a.scale;
  }
  while (b.scale < a.scale) {
    b.mantissa *= 10;
    ++b.scale;
  }
}

// The decimal text of a fixed number, with a comma as the Russian users write it.
std::string FixedText(TFixed value) {
  // Drops fraction zeros, so 150 with scale 2 is written "1,5". A zero mantissa loses its whole
  // scale and gives "0".
  while (value.scale > 0 && value.mantissa % 10 == 0) {
    value.mantissa /= 10;
    --value.scale;
  }
  const bool negative = value.mantissa < 0;
  std::string digits = std::to_string(negative ? -value.mantissa : value.mantissa);
  if (value.scale > 0) {
    // Pads with zeros until one digit stands before the comma: 5 with scale 2 becomes "005" and
    // then "0,05".
    if (static_cast<int>(digits.size()) <= value.scale)
      digits.insert(0, static_cast<size_t>(value.scale) - digits.size() + 1, '0');
    digits.insert(digits.size() - static_cast<size_t>(value.scale), ",");
  }
  return (negative ? "-" : "") + digits;
}

// One answer as cut out of the braces. A missing weight is kept apart from a weight of zero,
// because its meaning depends on the question: Grade takes it as full credit, and Choice takes a
// "~" without weight as wrong.
struct TGiftAnswer {
  char mark = '=';               // '=' or '~'
  size_t at = 0;                 // index in the block of the mark
  std::string text;              // escapes not yet resolved, weight removed
  std::optional<double> weight;  // percent
  bool feedback = false;
};

// Parses one text, once: Parse moves the result out at its end. The text and the file name are
// held by reference and must outlive the parser.
class TGiftParser {
 public:
  TGiftParser(const std::string& text, const std::string& file) : text_(text), file_(file) {}

  TGiftImport Parse();

 private:
  // The lines of one question joined together. Comment lines and carriage returns are dropped on
  // the way, so an index in the text is not a distance in the file; `offsets` makes up for that.
  // Whoever appends to one member must append to the other.
  struct TBlock {
    std::string text;
    std::vector<size_t> offsets;  // the file offset of each character of `text`
  };

  TSourcePosition At(const TBlock& block, size_t index) const {
    if (block.offsets.empty()) return {file_, 1, 1};
    // An index past the end is drawn back to the last character, so a caller may point just behind
    // a mark, as with `a.at + 1`, without a check.
    return PositionOfOffset(file_, text_, block.offsets[std::min(index, block.offsets.size() - 1)]);
  }
  [[noreturn]] void Fail(const TBlock& block, size_t index, std::string_view message) const {
    throw ESourceError(At(block, index), message);
  }
  void Note(const TBlock& block, size_t index, std::string message) {
    result_.notes.push_back({At(block, index), std::move(message)});
  }
  // Converts text of the model's encoding on behalf of a place in the block. Escapes are already
  // resolved in most of the texts passed in, so their characters no longer have offsets of their
  // own; the start of the text stands for them.
  AnsiString Ansi(const TBlock& block, size_t index, std::string_view utf8) const {
    const size_t from =
        block.offsets.empty() ? 0 : block.offsets[std::min(index, block.offsets.size() - 1)];
    return SourceToAnsi(utf8, text_, from, At(block, index));
  }

  void Category(const TBlock& block, size_t index, std::string_view name);
  void Question(const TBlock& block);
  std::vector<TGiftAnswer> SplitAnswers(const TBlock& block, size_t open, size_t close);
  void AddQuestion(std::unique_ptr<TQuestion> question, const TBlock& block, size_t textAt,
                   const std::string& text);
  std::unique_ptr<TQuestion> TrueFalse(const TBlock& block, size_t at, bool right);
  std::unique_ptr<TQuestion> Numerical(const TBlock& block, size_t open, size_t close);
  std::unique_ptr<TQuestion> Matching(const TBlock& block, const std::vector<TGiftAnswer>& answers);
  std::unique_ptr<TQuestion> Choice(const TBlock& block, const std::vector<TGiftAnswer>& answers,
                                    size_t textAt);
  std::unique_ptr<TQuestion> ShortAnswer(const TBlock& block,
                                         const std::vector<TGiftAnswer>& answers);
  float Grade(const TBlock& block, const TGiftAnswer& answer) const;

  const std::string& text_;
  const std::string& file_;
  TGiftImport result_;
  // The section that receives the next question. It points into the tree owned by
  // result_.source.test, at the root until a category line changes it.
  TkvSection* section_ = nullptr;
};

// Walks the file line by line and tracks the depth of unescaped braces. The depth decides what a
// line may be: a comment or a category line counts as such only outside the answers, while a blank
// line ends the block at any depth.
TGiftImport TGiftParser::Parse() {
  TTestSource& source = result_.source;
  source.test = std::make_unique<TkvTest>();
  source.profile = std::make_unique<TkvTestProfile>();
  SetDefaultProfile(*source.profile);
  section_ = &source.test->Section();

  TBlock block;
  int depth = 0;
  // Does nothing for a block of mere white space, so several blank lines in a row, or a category
  // line after a blank one, are harmless.
  auto flush = [&] {
    if (!Trim(block.text).empty()) Question(block);
    block = TBlock();
  };
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first line and hide a
  // comment or category mark there.
  size_t start = text_.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  // The equality lets a last line without a line break, or an empty one, pass through the loop;
  // `start` then becomes size + 1 and ends it.
  while (start <= text_.size()) {
    size_t end = text_.find('\n', start);
    if (end == std::string::npos) end = text_.size();
    std::string_view line(text_.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string trimmed = Trim(line);
    if (depth == 0 && trimmed.rfind("//", 0) == 0) {
      // A comment line.
    } else if (trimmed.empty()) {
      // A blank line ends a question, also one whose answers were never closed.
      flush();
      // The count can be left above zero by a block such as "{a{b}", whose answers Question closes
      // at the first "}". Without the reset, comments and categories after it would be taken for
      // question text.
      depth = 0;
    } else if (depth == 0 && trimmed.rfind("$CATEGORY:", 0) == 0) {
      flush();
      TBlock line_block;
      for (size_t i = 0; i < line.size(); ++i) {
        line_block.text += line[i];
        line_block.offsets.push_back(start + i);
      }
      const size_t colon = line_block.text.find(':');
      Category(line_block, colon + 1, line_block.text.substr(colon + 1));
    } else {
      if (!block.text.empty()) {
        block.text += '\n';
        // The joining line break gets the offset of the byte just before this line, which is the
        // line break that ended the previous line of the file.
        block.offsets.push_back(start - 1);
      }
      for (size_t i = 0; i < line.size(); ++i) {
        block.text += line[i];
        block.offsets.push_back(start + i);
        // Copies an escaped character along with its backslash and skips the brace count for it,
        // so "\{" opens nothing. The escapes stay in the block for the later searches.
        if (line[i] == '\\') {
          if (++i < line.size()) {
            block.text += line[i];
            block.offsets.push_back(start + i);
          }
          continue;
        }
        if (line[i] == '{') ++depth;
        if (line[i] == '}' && depth > 0) --depth;
      }
    }
    start = end + 1;
  }
  // The last question need not be followed by a blank line.
  flush();

  const std::string stem = std::filesystem::path(file_).stem().string();
  // The test is named after the file without its extension; a name that Windows-1251 cannot hold
  // gives "GIFT" instead.
  const AnsiString name = Cp1251::TryFromUtf8(stem).value_or("GIFT");
  source.test->Section().SetName(name);
  source.title = name.substr(0, 100);
  // Reached when all the blocks were left out with notes, or when there were none.
  if (source.test->Section().FlatQuestionCount() == 0)
    throw ESourceError({file_, 1, 1}, "the file holds no question the player can ask");
  return std::move(result_);
}

void TGiftParser::Category(const TBlock& block, size_t index, std::string_view name) {
  std::string path = Trim(name);
  // "$course$/top/History": the part that names the category in the bank.
  if (!path.empty() && path[0] == '$') {
    // For "$course$/top/History" the "$/" is found at 7 and nine characters go, which leaves
    // "top/History"; the next step leaves "History". Further slashes are kept, so "History/Rome"
    // is the name of one section and not of two nested ones.
    const size_t end = path.find("$/", 1);
    if (end != std::string::npos) path.erase(0, end + 2);
  }
  if (path.rfind("top/", 0) == 0) path.erase(0, 4);
  if (path.empty() || path == "top") {
    // The bare top category means the root, so the questions that follow are added directly to the
    // test.
    section_ = &result_.source.test->Section();
    return;
  }
  const AnsiString ansi = Ansi(block, index, path);
  // A category line that repeats the current name continues the same section. The comparison is
  // with the current section alone, and the Parent test keeps the root out of it.
  if (section_->Parent() && section_->Name() == ansi) return;
  auto section = std::make_unique<TkvSection>();
  section->SetName(ansi);
  TkvSection* added = section.get();
  result_.source.test->Section().AddSection(std::move(section));
  section_ = added;
}

// Cuts the text between the braces at each unescaped "=" or "~", then takes the weight off the
// front of each piece. Escapes stay unresolved in the result, because the callers still have to
// tell a written "->" from an escaped one.
std::vector<TGiftAnswer> TGiftParser::SplitAnswers(const TBlock& block, size_t open, size_t close) {
  std::vector<TGiftAnswer> answers;
  const std::string& s = block.text;
  for (size_t i = open + 1; i < close; ++i) {
    const char c = s[i];
    if (c == '\\') {
      // An escaped character is text, and text before the first "=" or "~" belongs to no answer.
      if (answers.empty()) Fail(block, i, "an answer must start with \"=\" or \"~\"");
      if (!answers.back().feedback) answers.back().text += s.substr(i, 2);
      ++i;
      continue;
    }
    if (c == '=' || c == '~') {
      // Also ends the feedback of the answer before, since the new answer starts with its flag
      // off.
      answers.push_back({c, i, {}, std::nullopt, false});
      continue;
    }
    if (answers.empty()) {
      if (!IsSpace(c)) Fail(block, i, "an answer must start with \"=\" or \"~\"");
      continue;
    }
    if (c == '#') {
      // From this mark to the next answer the text is dropped; the flag is kept so that Question
      // can give one note for the whole question.
      answers.back().feedback = true;
      continue;
    }
    if (!answers.back().feedback) answers.back().text += c;
  }
  for (TGiftAnswer& answer : answers) {
    std::string text = Trim(answer.text);
    // "%50%Paris" gives the weight 50 and the text "Paris". An opening "%" without a closing one
    // is an error and is not read as answer text.
    if (!text.empty() && text[0] == '%') {
      const size_t end = text.find('%', 1);
      const std::optional<TFixed> weight =
          end == std::string::npos ? std::nullopt : ParseFixed(text.substr(1, end - 1));
      if (!weight) Fail(block, answer.at, "the weight must be a number between two \"%\" signs");
      double percent = static_cast<double>(weight->mantissa);
      // "33.333" arrives as 33333 with scale 3 and is divided by ten three times.
      for (int k = 0; k < weight->scale; ++k) percent /= 10;
      answer.weight = percent;
      text = Trim(text.substr(end + 1));
    }
    answer.text = text;
  }
  return answers;
}

float TGiftParser::Grade(const TBlock& block, const TGiftAnswer& answer) const {
  // No weight means full credit, so the result is 1; "%50%" gives 0.5. Choice does not come
  // through here, since its wrong options may have negative weights.
  const double percent = answer.weight.value_or(100.0);
  if (percent < 0 || percent > 100)
    Fail(block, answer.at, "the grade of an accepted answer must lie between 0% and 100%");
  return static_cast<float>(percent / 100.0);
}

// Reads a block from left to right: title, format mark, question text, answers. Searches for the
// marks run on the raw text, and pieces are unescaped only after they are cut out. The order of
// the checks matters, because true/false and numerical answers would otherwise reach SplitAnswers,
// which demands a leading "=" or "~".
void TGiftParser::Question(const TBlock& block) {
  const std::string& s = block.text;
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  std::string title;
  if (s.compare(i, 2, "::") == 0) {
    const size_t end = FindUnescaped(s, "::", i + 2);
    if (end == std::string::npos) Fail(block, i, "the title opened here is not closed with \"::\"");
    title = Trim(Unescape(s.substr(i + 2, end - i - 2)));
    i = end + 2;
    while (i < s.size() && IsSpace(s[i])) ++i;
  }
  if (i < s.size() && s[i] == '[') {
    const size_t end = s.find(']', i);
    const std::string format = end == std::string::npos ? "" : s.substr(i + 1, end - i - 1);
    // Brackets with any other word are part of the question text and are left in place.
    if (format == "html" || format == "moodle" || format == "plain" || format == "markdown") {
      if (format == "html" || format == "markdown")
        Note(block, i,
             fmt::format("the player shows plain text: the {} markup is kept as it is "
                         "written",
                         format));
      i = end + 1;
    }
  }
  const size_t open = FindUnescaped(s, '{', i);
  if (open == std::string::npos) {
    Note(block, i,
         "a description (a text without answers) is not a question the player can ask; "
         "left out");
    return;
  }
  const size_t close = FindUnescaped(s, '}', open + 1);
  if (close == std::string::npos)
    Fail(block, open, "the answers opened here are not closed with \"}\"");
  // Only white space may follow the answers. Anything else means that the gap stands inside a
  // sentence, and the question is left out whole.
  size_t tail = close + 1;
  while (tail < s.size() && IsSpace(s[tail])) ++tail;
  if (tail < s.size()) {
    Note(block, tail,
         "text after the answers (a fill-in-the-blank or cloze question) is not "
         "something the player can ask; question left out");
    return;
  }
  size_t textAt = i;
  while (textAt < open && IsSpace(s[textAt])) ++textAt;
  std::string text = Trim(Unescape(s.substr(i, open - i)));
  // The title has no place of its own in the result; it serves only when the question has no text
  // before the braces.
  if (text.empty()) text = title;

  // Used to recognise the kind of question. The builders that need the answers read them again
  // from the block, where the escapes and positions are intact.
  const std::string body = Trim(Unescape(s.substr(open + 1, close - open - 1)));
  if (body.empty()) {
    Note(block, open, "an essay question is not something the player can ask; left out");
    return;
  }
  std::unique_ptr<TQuestion> question;
  // Cuts off feedback, so "true#Well done" is recognised as "TRUE". Without a "#", find gives npos
  // and the whole body is taken.
  std::string word = body.substr(0, body.find('#'));
  word = Trim(word);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (word == "T" || word == "TRUE" || word == "F" || word == "FALSE") {
    if (body.find('#') != std::string::npos)
      Note(block, open, "feedback cannot be shown by the player; left out");
    question = TrueFalse(block, open, word[0] == 'T');
  } else if (body[0] == '#') {
    question = Numerical(block, open, close);
  } else {
    const std::vector<TGiftAnswer> answers = SplitAnswers(block, open, close);
    bool feedback = false;
    bool tilde = false;
    bool arrows = false;
    for (const TGiftAnswer& a : answers) {
      feedback = feedback || a.feedback;
      tilde = tilde || a.mark == '~';
      arrows = arrows || FindUnescaped(a.text, "->", 0) != std::string::npos;
    }
    if (feedback) Note(block, open, "feedback cannot be shown by the player; left out");
    // A "~" anywhere makes the question multiple choice, even if an answer holds an arrow. Without
    // one, an arrow makes it a matching question, and answers with "=" alone are typed: "{=Paris
    // ~London}" is a choice, "{=Paris =paris}" is not.
    if (arrows && !tilde)
      question = Matching(block, answers);
    else if (tilde)
      question = Choice(block, answers, textAt);
    else
      question = ShortAnswer(block, answers);
  }
  // Choice gives null for a question it has already reported as left out.
  if (question) AddQuestion(std::move(question), block, textAt, text);
}

void TGiftParser::AddQuestion(std::unique_ptr<TQuestion> question, const TBlock& block,
                              size_t textAt, const std::string& text) {
  // The builders return TTestQuestion, TSimpleQuestion or TBindQuestion. A new kind without
  // TPaperQuestion as a base would throw std::bad_cast here.
  TPaper& paper = dynamic_cast<TPaperQuestion&>(*question).Question();
  paper.Clear();
  AppendContentText(paper, Ansi(block, textAt, text));
  // Taken before the move empties the pointer. The object itself stays where it is, so its address
  // can serve as the key of its position for the checks that run later.
  const TQuestion* added = question.get();
  section_->AddQuestion(std::move(question));
  result_.source.questionPositions[added] = At(block, textAt);
}

std::unique_ptr<TQuestion> TGiftParser::TrueFalse(const TBlock&, size_t, bool right) {
  auto question = std::make_unique<TTestQuestion>();
  AppendContentText(question->CreateAnswer().Paper(), Cp1251::FromUtf8("Верно"));
  AppendContentText(question->CreateAnswer().Paper(), Cp1251::FromUtf8("Неверно"));
  // Index 0 is "Верно" and 1 is "Неверно", after the order of creation above. No shuffle is added,
  // so the two keep that order.
  question->State().Add(right ? 0 : 1);
  return question;
}

std::unique_ptr<TQuestion> TGiftParser::Choice(const TBlock& block,
                                               const std::vector<TGiftAnswer>& answers,
                                               size_t textAt) {
  auto question = std::make_unique<TTestQuestion>();
  std::vector<double> rightWeights;
  for (size_t k = 0; k < answers.size(); ++k) {
    const TGiftAnswer& a = answers[k];
    AppendContentText(question->CreateAnswer().Paper(), Ansi(block, a.at + 1, Unescape(a.text)));
    // "=" is right whatever its weight, while "~" is right only with a weight above zero. In
    // "~%50%A ~%50%B ~%-100%C" the options A and B are right.
    const bool right = a.mark == '=' || (a.weight && *a.weight > 0);
    if (right) {
      // The loop creates one answer for each entry, wrong ones included, so k is also the index of
      // the answer in the question.
      question->State().Add(static_cast<int32_t>(k));
      rightWeights.push_back(a.mark == '=' ? 100.0 : *a.weight);
    }
  }
  if (rightWeights.empty()) {
    Note(block, textAt,
         "a multiple-choice question without a right answer (no \"=\" and no "
         "positive weight); left out");
    return nullptr;
  }
  if (rightWeights.size() > 1) {
    question->SetEvaluationModel(std::make_unique<TevmLax>());
    // Compares the weights with equal shares and gives at most one note. Two options of 50 match
    // the share of 50; 70 and 30 do not. The margin of one point lets rounded thirds such as 33
    // pass against 33.33.
    const double share = 100.0 / static_cast<double>(rightWeights.size());
    for (const double w : rightWeights)
      if (std::abs(w - share) > 1.0) {
        Note(block, textAt,
             "the player gives every right option the same share of the grade; "
             "the options' different weights are not kept");
        break;
      }
  }
  question->Modifiers().Add(std::make_unique<TkvmodShuffle>());
  return question;
}

std::unique_ptr<TQuestion> TGiftParser::ShortAnswer(const TBlock& block,
                                                    const std::vector<TGiftAnswer>& answers) {
  auto question = std::make_unique<TSimpleQuestion>();
  for (const TGiftAnswer& a : answers) {
    auto pattern = std::make_unique<TBasicTextPattern>();
    pattern->SetDefaults();
    pattern->SetCriterionText(Ansi(block, a.at + 1, Unescape(a.text)));
    // Each accepted spelling becomes a pattern with a grade of its own, in source order, so
    // "=%50%Pari" can earn half of what "=Paris" does.
    pattern->SetQuality(Grade(block, a));
    question->RightAnswer().Add(std::move(pattern));
  }
  return question;
}

std::unique_ptr<TQuestion> TGiftParser::Matching(const TBlock& block,
                                                 const std::vector<TGiftAnswer>& answers) {
  auto question = std::make_unique<TBindQuestion>();
  // Distractors are held back until all the pairs are in. Left and right items are matched by
  // position, so one added in between would shift the pairs after it: "a -> 1", "-> x", "b -> 2"
  // must give the right side 1, 2, x.
  std::vector<std::unique_ptr<TContentItem>> extra;
  for (const TGiftAnswer& a : answers) {
    const size_t arrow = FindUnescaped(a.text, "->", 0);
    if (arrow == std::string::npos) Fail(block, a.at, "a matching answer is \"=left -> right\"");
    const std::string left = Trim(Unescape(a.text.substr(0, arrow)));
    const std::string right = Trim(Unescape(a.text.substr(arrow + 2)));
    auto rightItem = std::make_unique<TContentItem>();
    AppendContentText(rightItem->Content(), Ansi(block, a.at + 1, right));
    if (left.empty()) {
      // "= -> distractor": a right item that matches nothing.
      extra.push_back(std::move(rightItem));
      continue;
    }
    auto leftItem = std::make_unique<TContentItem>();
    AppendContentText(leftItem->Content(), Ansi(block, a.at + 1, left));
    question->Left().Add(std::move(leftItem));
    question->Right().Add(std::move(rightItem));
  }
  for (auto& item : extra) question->Right().Add(std::move(item));
  return question;
}

// Works on the raw block and has its own splitting, because the first number may follow "#"
// without an "=". Each part becomes a number pattern made of a centre and a tolerance, whichever
// of the three notations it was written in.
std::unique_ptr<TQuestion> TGiftParser::Numerical(const TBlock& block, size_t open, size_t close) {
  const std::string& s = block.text;
  const size_t hash = FindUnescaped(s, '#', open + 1);
  if (hash == std::string::npos || hash > close)
    Fail(block, open, "a numerical answer starts with \"#\"");
  struct TPart {
    size_t at;
    std::string text;
  };
  std::vector<TPart> parts;
  bool feedback = false;
  for (size_t i = hash + 1; i < close; ++i) {
    const char c = s[i];
    if (c == '=') {
      parts.push_back({i, {}});
      // A new "=" ends the feedback of the part before, so in "#=3#exact =%50%3:1" both numbers
      // are read.
      feedback = false;
      continue;
    }
    if (c == '#') {
      feedback = true;
      continue;
    }
    // Opens a part for a number written without "=". White space before the first "=" also opens
    // one; it stays empty and is skipped below.
    if (parts.empty()) parts.push_back({i, {}});
    if (!feedback) parts.back().text += c;
  }
  bool anyFeedback = FindUnescaped(s.substr(0, close), '#', hash + 1) != std::string::npos;
  if (anyFeedback) Note(block, open, "feedback cannot be shown by the player; left out");
  auto question = std::make_unique<TSimpleQuestion>();
  for (const TPart& part : parts) {
    TGiftAnswer answer{'=', part.at, Trim(part.text), std::nullopt, false};
    if (!answer.text.empty() && answer.text[0] == '%') {
      const size_t end = answer.text.find('%', 1);
      const std::optional<TFixed> w =
          end == std::string::npos ? std::nullopt : ParseFixed(answer.text.substr(1, end - 1));
      if (!w) Fail(block, part.at, "the weight must be a number between two \"%\" signs");
      double percent = static_cast<double>(w->mantissa);
      for (int k = 0; k < w->scale; ++k) percent /= 10;
      answer.weight = percent;
      answer.text = Trim(answer.text.substr(end + 1));
    }
    if (answer.text.empty()) continue;
    TFixed center;
    TFixed tolerance;
    const size_t range = answer.text.find("..");
    const size_t colon = answer.text.find(':');
    // Errors point at the start of the part and quote the piece that failed, which may be either
    // half of a range or of a tolerance.
    auto number = [&](std::string_view text) {
      const std::optional<TFixed> value = ParseFixed(Trim(text));
      if (!value)
        Fail(block, part.at,
             fmt::format("\"{}\" is not a number (digits with a decimal point or comma)",
                         Trim(text)));
      return *value;
    };
    if (range != std::string::npos) {
      TFixed low = number(answer.text.substr(0, range));
      TFixed high = number(answer.text.substr(range + 2));
      // The limits may have different numbers of fraction digits, so they need a common scale
      // before they are compared and added.
      Align(low, high);
      if (high.mantissa < low.mantissa)
        Fail(block, part.at, "the range's lower end lies above its upper end");
      // Holds twice the centre and twice the tolerance until the division below. For "1..2" these
      // are 3 and 1; being odd, they become 30 and 10 with scale 1, then 15 and 5, so the pattern
      // reads 1,5 with a precision of 0,5. One extra digit is always enough to halve exactly in
      // decimal.
      center = {low.mantissa + high.mantissa, low.scale};
      tolerance = {high.mantissa - low.mantissa, low.scale};
      if (center.mantissa % 2 != 0 || tolerance.mantissa % 2 != 0) {
        center.mantissa *= 10;
        tolerance.mantissa *= 10;
        ++center.scale;
        ++tolerance.scale;
      }
      center.mantissa /= 2;
      tolerance.mantissa /= 2;
    } else if (colon != std::string::npos) {
      // "3.14:0.01" is the centre 3,14 with the tolerance 0,01. A number without ":" or ".."
      // leaves the tolerance at zero.
      center = number(answer.text.substr(0, colon));
      tolerance = number(answer.text.substr(colon + 1));
      if (tolerance.mantissa < 0) Fail(block, part.at, "the tolerance must not be negative");
    } else {
      center = number(answer.text);
    }
    auto pattern = std::make_unique<TBasicTextPattern>();
    pattern->SetDefaults();
    pattern->SetIsNumberAware(true);
    pattern->SetCriterionText(FixedText(center));
    pattern->SetPrecision(FixedText(tolerance));
    pattern->SetQuality(Grade(block, answer));
    question->RightAnswer().Add(std::move(pattern));
  }
  // Counts the patterns and not the parts, since empty parts add none.
  if (question->RightAnswer().Count() == 0)
    Fail(block, open, "a numerical question needs its number after \"#\"");
  return question;
}

}  // namespace

TGiftImport ReadGift(const std::string& text, const std::string& file) {
  return TGiftParser(text, file).Parse();
}

TGiftImport ReadGiftFile(const std::filesystem::path& path) {
  std::string problem;
  const std::optional<std::string> text = ReadSourceFile(path, problem);
  if (!text) throw ESourceError({path.string(), 1, 1}, problem);
  return ReadGift(*text, path.string());
}

}  // namespace kv
