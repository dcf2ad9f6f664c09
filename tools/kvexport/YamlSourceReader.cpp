/*
 * Builds a test with its profile from YAML text. ReadYamlSourceFile loads the file and hands it to
 * ReadYamlSource, which parses it, checks the aliases and runs one TYamlSourceReader over the
 * tree. The reader descends from the root through sections to questions, checks the keys of a map
 * before it uses them, and fills the model objects on the way. Tags and positions of questions
 * gather in the reader's members meanwhile: the tags are applied once the tree is complete, the
 * positions move into the result. The profile is read last, over default settings.
 */
#include "YamlSourceReader.h"

#include <yaml-cpp/depthguard.h>

#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "PaperContent.h"
#include "SourceFile.h"
#include "SourceVocabulary.h"
#include "YamlAliases.h"
#include "YamlSourceContext.h"
#include "model/ContentItem.h"
#include "model/ContentPackage.h"
#include "model/EvaluationModel.h"
#include "model/LabelExpression.h"
#include "model/LabelProvider.h"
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

// Labels of no question: the filter's syntax is checked against them.
class TNoLabels : public TLabelProvider {
 public:
  int Count() const override { return 0; }
  AnsiString Get(int) const override { return {}; }
};

// Reads one source per object, since Read fills tags_ and positions_ and moves the latter out. The
// context is held by reference and must outlive the reader.
class TYamlSourceReader {
 public:
  explicit TYamlSourceReader(const TYamlSourceContext& context) : c_(context) {}

  TTestSource Read(const YAML::Node& root);

 private:
  // Runs a model operation; its error (a value the model refuses) is reported at `node`.
  template <typename F>
  void At(const YAML::Node& node, F&& operation) const {
    try {
      operation();
    } catch (const ESourceError&) {
      // An error that already carries a position keeps it instead of being moved to this node.
      throw;
    } catch (const Exception& e) {
      c_.Fail(node, e.what());
    }
  }

  // content -> TEXT | [ (TEXT | {picture: FILE})... ]
  void ReadContent(const YAML::Node& node, TPaper& paper, std::string_view what) const;
  void ReadPackage(const YAML::Node& node, TContentPackage& package, std::string_view what) const;
  void ReadSectionBody(const YAML::Node& node, TkvSection& section);
  std::unique_ptr<TkvSection> ReadSection(const YAML::Node& node);
  std::unique_ptr<TQuestion> ReadQuestion(const YAML::Node& node);
  void ReadQuestionCommon(const YAML::Node& node, TQuestion& question);
  void ReadChoice(const YAML::Node& node, TTestQuestion& question) const;
  void ReadTyped(const YAML::Node& node, TSimpleQuestion& question) const;
  void ReadOrdering(const YAML::Node& node, TSequenceQuestion& question) const;
  void ReadMatching(const YAML::Node& node, TBindQuestion& question) const;
  void ReadClassification(const YAML::Node& node, TArrangeQuestion& question) const;
  std::unique_ptr<TTextPattern> ReadPattern(const YAML::Node& node) const;
  // The `script`/`script-file` keys of a question or section, then its `modifiers` list.
  void ReadModifierKeys(const YAML::Node& node, TkvModifierList& list) const;
  std::unique_ptr<TkvModifier> ReadModifier(const YAML::Node& node) const;
  std::unique_ptr<TkvmodScript> ReadScript(const YAML::Node& node, bool fromFile) const;
  void ReadProfile(const YAML::Node& node, TkvTestProfile& profile) const;

  const TYamlSourceContext& c_;
  // Keyed by address, which stays the same when the owning unique_ptr moves into a section. The
  // keys are good as long as the test keeps its questions.
  std::map<const TQuestion*, TSourcePosition> positions_;
  // Tags given in the source, set once the whole tree stands (adding a section hands out tags).
  std::vector<std::pair<TQuestion*, std::pair<YAML::Node, int64_t>>> tags_;
};

// The root is read as the top section with a title and a profile added. Read needs the tree free
// of cycles, so CheckAliases has to run first.
TTestSource TYamlSourceReader::Read(const YAML::Node& root) {
  TTestSource source;
  source.test = std::make_unique<TkvTest>();
  source.profile = std::make_unique<TkvTestProfile>();
  // The defaults come first, so that settings the source leaves out keep them.
  SetDefaultProfile(*source.profile);
  // Tested before CheckMap, which would also refuse a null root but only say that it must be a
  // map.
  if (root.IsNull()) c_.Fail(root, "the source is empty: it needs at least one question");
  c_.CheckMap(
      root, "the test",
      {"title", "name", "questions", "sections", "modifiers", "script", "script-file", "profile"});
  TkvSection& top = source.test->Section();
  if (root["name"]) top.SetName(c_.Ansi(root["name"], "the test's name"));
  ReadSectionBody(root, top);
  for (const auto& [question, tag] : tags_) question->SetTag(tag.second);
  // A tag names one question in the results: no two may share one.
  std::map<int64_t, const TQuestion*> byTag;
  for (int i = 0; i < top.FlatQuestionCount(); ++i) {
    const TQuestion& question = top.FlatQuestions(i);
    // emplace leaves the first holder of a tag in the map and returns false for the second, so
    // both questions of a clash are at hand below.
    if (byTag.emplace(question.Tag(), &question).second) continue;
    // A clash can be between two given tags, or between a given tag and one the model handed out.
    // The error has to point at something written in the source, so it goes to the first of the
    // two questions found in tags_, which keeps reading order. If one question holds 7 without a
    // tag key and another says "tag: 7", the message stands at that 7.
    for (const auto& [tagged, tag] : tags_)
      if (tagged == &question || tagged == byTag[question.Tag()])
        c_.Fail(tag.first, fmt::format("the tag {} is already another question's", question.Tag()));
  }

  // The name doubles as the title unless a title is given. A long name is therefore fine as long
  // as a shorter title comes with it.
  source.title = top.Name();
  if (const YAML::Node title = root["title"]) {
    source.title = c_.Ansi(title, "the title");
    // One byte is one character in Windows-1251, so size() counts characters: 100 pass, 101 fail.
    if (source.title.size() > 100) c_.Fail(title, "the title is longer than 100 characters");
  } else if (source.title.size() > 100) {
    c_.Fail(root["name"],
            "the test's name, which is also the title, is longer than 100 "
            "characters: give a shorter title");
  }
  if (const YAML::Node profile = root["profile"]) ReadProfile(profile, *source.profile);
  source.questionPositions = std::move(positions_);
  return source;
}

// Replaces whatever the paper held. A scalar becomes one text and a null node an empty one; a list
// is appended part by part in its order, so texts and pictures can alternate.
void TYamlSourceReader::ReadContent(const YAML::Node& node, TPaper& paper,
                                    std::string_view what) const {
  paper.Clear();
  if (node.IsScalar() || node.IsNull()) {
    AnsiString text = c_.Ansi(node, what);
    // A block scalar ends with a line break that nobody means to show.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    AppendContentText(paper, text);
    return;
  }
  if (!node.IsSequence()) c_.Fail(node, fmt::format("{} must be a text or a list of parts", what));
  for (const YAML::Node& part : node) {
    if (part.IsMap()) {
      c_.CheckMap(part, "a part of the content", {"picture"});
      const YAML::Node file = c_.Required(part, "picture", "a part of the content");
      const std::string bytes = c_.ReadFile(file);
      // The class is found from the file's bytes, so the extension in the name plays no part.
      const AnsiString pictureClass = PictureClassOf(bytes);
      if (pictureClass.empty()) c_.Fail(file, "the picture is neither a PNG nor a JPEG file");
      AppendContentPicture(paper, pictureClass, bytes);
    } else {
      // Unlike a lone text, a part of a list keeps its trailing line breaks.
      AppendContentText(paper, c_.Ansi(part, what));
    }
  }
}

// Appends one item per list entry and does not clear the package first; ReadMatching relies on
// this to put the extra items behind the paired ones. An empty list adds nothing.
void TYamlSourceReader::ReadPackage(const YAML::Node& node, TContentPackage& package,
                                    std::string_view what) const {
  c_.CheckSequence(node, what);
  for (const YAML::Node& item : node) {
    auto content = std::make_unique<TContentItem>();
    ReadContent(item, content->Content(), "an item");
    package.Add(std::move(content));
  }
}

// The part that the root and nested sections have in common. The caller must have checked the
// keys, because the lookups here pass over unknown ones in silence. Questions are added before
// subsections, whichever key comes first in the source.
void TYamlSourceReader::ReadSectionBody(const YAML::Node& node, TkvSection& section) {
  ReadModifierKeys(node, section.Modifiers());
  if (const YAML::Node questions = node["questions"]) {
    c_.CheckSequence(questions, "questions");
    for (const YAML::Node& q : questions) section.AddQuestion(ReadQuestion(q));
  }
  if (const YAML::Node sections = node["sections"]) {
    c_.CheckSequence(sections, "sections");
    for (const YAML::Node& s : sections) section.AddSection(ReadSection(s));
  }
}

std::unique_ptr<TkvSection> TYamlSourceReader::ReadSection(const YAML::Node& node) {
  c_.CheckMap(node, "a section",
              {"name", "questions", "sections", "modifiers", "script", "script-file"});
  auto section = std::make_unique<TkvSection>();
  if (node["name"]) section->SetName(c_.Ansi(node["name"], "the section's name"));
  // This call closes the recursion: the body reads nested sections through ReadSection again, to
  // the depth of the source.
  ReadSectionBody(node, *section);
  return section;
}

// Finds the class first, from kind or else from the keys present, then checks the keys against
// that class and lets the matching reader fill the object. The keys common to the kinds come last.
std::unique_ptr<TQuestion> TYamlSourceReader::ReadQuestion(const YAML::Node& node) {
  // Checked before the lookups below, since subscripting a scalar node makes yaml-cpp throw an
  // error of its own.
  if (!node.IsMap()) c_.Fail(node, "a question must be a map of keys and values");
  std::string_view className;
  if (const YAML::Node kind = node["kind"]) {
    // The string passed in is a temporary, so the view that comes back must not point into it.
    className = KindClassOf(c_.Utf8(kind, "the kind"));
    if (className.empty())
      c_.Fail(kind,
              "unknown kind of question (known: choice, text, ordering, matching, "
              "classification)");
  } else if (node["options"]) {
    // Without a kind the first matching key decides, in the order of these branches. A question
    // with both options and pairs becomes a TestQuestion, and CheckMap below then refuses pairs as
    // an unknown key.
    className = "TestQuestion";
  } else if (node["answer"] || node["patterns"]) {
    className = "SimpleQuestion";
  } else if (node["order"]) {
    className = "SequenceQuestion";
  } else if (node["pairs"]) {
    className = "BindQuestion";
  } else if (node["categories"]) {
    className = "ArrangeQuestion";
  } else {
    c_.Fail(node,
            "cannot tell the kind of the question: give its options, answer, patterns, "
            "order, pairs or categories, or its kind");
  }

  std::unique_ptr<TQuestion> question = TQuestion::CreateByTypeName(className);
  const std::initializer_list<std::string_view> common = {
      "kind",     "text", "weight",    "evaluation", "labels",
      "disabled", "tag",  "modifiers", "script",     "script-file"};
  // The common keys plus those of the one class found. A key that belongs to another kind is thus
  // an error instead of being ignored; a new key has to be entered here as well as read.
  std::vector<std::string_view> allowed(common);
  auto allow = [&](std::initializer_list<std::string_view> more) {
    // One at a time: GCC 12 at -O3 takes a range insert here for an out-of-bounds copy.
    for (const std::string_view key : more) allowed.push_back(key);
  };
  if (className == "TestQuestion") allow({"options", "shuffle", "single-choice"});
  if (className == "SimpleQuestion") allow({"answer", "patterns"});
  if (className == "SequenceQuestion") allow({"order", "distractors", "use", "use-distractors"});
  if (className == "BindQuestion") allow({"pairs", "extra", "use", "use-extra"});
  if (className == "ArrangeQuestion") allow({"categories", "use", "min-per-category"});
  c_.CheckMap(node, fmt::format("a {} question", KindWordOf(className)), allowed);

  // The cast to a reference throws when the object is no TPaperQuestion, so a class that
  // KindClassOf can name has to derive from it.
  auto& paper = dynamic_cast<TPaperQuestion&>(*question).Question();
  if (const YAML::Node text = node["text"]) ReadContent(text, paper, "the question's text");
  // The object's dynamic type picks the reader. A new kind needs a line here, its keys in the
  // allowed list above and, if it is to work without a kind key, a branch in the chain.
  if (auto* choice = dynamic_cast<TTestQuestion*>(question.get())) ReadChoice(node, *choice);
  if (auto* typed = dynamic_cast<TSimpleQuestion*>(question.get())) ReadTyped(node, *typed);
  if (auto* ordering = dynamic_cast<TSequenceQuestion*>(question.get()))
    ReadOrdering(node, *ordering);
  if (auto* matching = dynamic_cast<TBindQuestion*>(question.get())) ReadMatching(node, *matching);
  if (auto* arrange = dynamic_cast<TArrangeQuestion*>(question.get()))
    ReadClassification(node, *arrange);
  ReadQuestionCommon(node, *question);
  // The position of the whole question map, kept for messages that come after reading.
  positions_[question.get()] = c_.PositionOf(node);
  return question;
}

// Applies the keys that do not depend on the kind, except shuffle, which concerns choice
// questions. A key that is absent leaves the question's own setting as it was constructed.
void TYamlSourceReader::ReadQuestionCommon(const YAML::Node& node, TQuestion& question) {
  if (const YAML::Node weight = node["weight"])
    question.SetPoints(c_.Int(weight, "the weight", TQuestion::kMinPoints, TQuestion::kMaxPoints));
  if (const YAML::Node model = node["evaluation"]) {
    const std::string word = c_.Utf8(model, "the evaluation");
    if (word == "none") {
      // "none" removes the model altogether, and is not put to AcceptsEvaluationModel.
      question.SetEvaluationModel(nullptr);
    } else if (word == "dichotomic" || word == "lax") {
      // The question is asked by the model's class name before a model is created, so a refusal is
      // reported at the evaluation key.
      if (!question.AcceptsEvaluationModel(word == "lax" ? "evmLax" : "evmDichotomic"))
        c_.Fail(model, fmt::format("this kind of question is not graded {}", word));
      if (word == "lax")
        question.SetEvaluationModel(std::make_unique<TevmLax>());
      else
        question.SetEvaluationModel(std::make_unique<TevmDichotomic>());
    } else {
      c_.Fail(model, "the evaluation must be dichotomic, lax or none");
    }
  }
  if (const YAML::Node labels = node["labels"]) {
    TStrings list;
    auto add = [&](const YAML::Node& label, const AnsiString& text) {
      if (!TQuestion::IsValidLabel(text))
        c_.Fail(label, fmt::format("\"{}\" is no label: a label has no spaces and none of "
                                   "( ) * - ? |",
                                   Cp1251::ToUtf8(text)));
      list.push_back(text);
    };
    if (labels.IsSequence()) {
      // An entry of a list is one label and is not split, so an entry with a space inside is
      // tested as it stands.
      for (const YAML::Node& label : labels) add(label, c_.Ansi(label, "a label"));
    } else {
      // One text: the labels separated by spaces.
      const AnsiString text = c_.Ansi(labels, "the labels");
      size_t start = 0;
      while (start < text.size()) {
        // find returns npos after the last space, and min turns that into the end of the text. For
        // "a  b" the rounds cover 0 to 1, 2 to 2 and 3 to 4: the middle one is empty and skipped,
        // which leaves "a" and "b".
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) add(labels, text.substr(start, end - start));
        start = end + 1;
      }
    }
    question.SetLabels(list);
  }
  if (const YAML::Node disabled = node["disabled"])
    question.SetDisabled(c_.Bool(disabled, "disabled"));
  if (const YAML::Node tag = node["tag"]) {
    const int64_t value = c_.Int64(tag, "the tag");
    if (value <= 0) c_.Fail(tag, "the tag must be a positive number");
    // Just noted here and set in Read. The tag's node is kept too, so that a clash found later can
    // be reported at it.
    tags_.push_back({&question, {tag, value}});
  }
  TkvModifierList& modifiers = question.Modifiers();
  if (auto* choice = dynamic_cast<TTestQuestion*>(&question)) {
    const YAML::Node shuffle = node["shuffle"];
    // A choice question is shuffled unless the source says "shuffle: false"; a missing key counts
    // as true. The modifier goes in ahead of the script and the listed modifiers, which
    // ReadModifierKeys adds next.
    if (!shuffle || c_.Bool(shuffle, "shuffle")) modifiers.Add(std::make_unique<TkvmodShuffle>());
    (void)choice;
  }
  ReadModifierKeys(node, modifiers);
}

// Creates one answer per option and records the right ones by index in the question's State.
// Several right options are accepted, and so is none.
void TYamlSourceReader::ReadChoice(const YAML::Node& node, TTestQuestion& question) const {
  const YAML::Node options = node["options"];
  if (!options) c_.Fail(node, "a choice question needs its options");
  c_.CheckSequence(options, "the options");
  // Must advance once per created answer, since State refers to answers by this number. For
  // options A, {right: B}, C the answers get 0, 1 and 2, and State receives 1.
  int index = 0;
  for (const YAML::Node& option : options) {
    TTestAnswer& answer = question.CreateAnswer();
    bool right = false;
    uint16_t flags = 0;
    // The key right has two meanings: without text it holds the option's content, with text it is
    // a yes or no. {right: 4} and {text: 4, right: true} both give a right option "4". The flags
    // fixed and no-correct-answer need the long form. A map is not read as content here, so an
    // option that is just a picture has to be a list with one picture part.
    if (option.IsMap() && !option["text"]) {
      // The short form of a right option: {right: CONTENT}.
      c_.CheckMap(option, "an option", {"right"});
      ReadContent(c_.Required(option, "right", "an option"), answer.Paper(), "the option");
      right = true;
    } else if (option.IsMap()) {
      c_.CheckMap(option, "an option", {"text", "right", "fixed", "no-correct-answer"});
      ReadContent(option["text"], answer.Paper(), "the option");
      if (option["right"]) right = c_.Bool(option["right"], "right");
      if (option["fixed"] && c_.Bool(option["fixed"], "fixed"))
        flags |= TTestAnswer::kFixedPosition;
      if (option["no-correct-answer"] && c_.Bool(option["no-correct-answer"], "no-correct-answer"))
        flags |= TTestAnswer::kNoCorrectAnswerOption;
    } else {
      ReadContent(option, answer.Paper(), "the option");
    }
    answer.SetFlags(flags);
    if (right) question.State().Add(index);
    ++index;
  }
  if (index == 0) c_.Fail(options, "a choice question needs at least one option");
  if (const YAML::Node single = node["single-choice"])
    question.SetSingleChoice(c_.Bool(single, "single-choice"));
}

// Picks the pattern class by key: plain text or match gives a basic pattern, regexp a regular
// expression, and any a composite of further patterns. CheckMap runs per branch, so keys of
// different forms cannot be mixed in one map.
std::unique_ptr<TTextPattern> TYamlSourceReader::ReadPattern(const YAML::Node& node) const {
  if (!node.IsMap()) {
    auto basic = std::make_unique<TBasicTextPattern>();
    // Defaults go in before the source's values; called later, SetDefaults could overwrite them.
    basic->SetDefaults();
    basic->SetCriterionText(c_.Ansi(node, "the pattern"));
    return basic;
  }
  if (node["any"]) {
    c_.CheckMap(node, "a pattern", {"any"});
    auto composite = std::make_unique<TCompositeTextPattern>();
    c_.CheckSequence(node["any"], "the patterns");
    // Recursive, so an entry of any can be a plain text, a regular expression or another any.
    for (const YAML::Node& p : node["any"]) composite->Add(ReadPattern(p));
    return composite;
  }
  if (node["regexp"]) {
    c_.CheckMap(node, "a regular-expression pattern",
                {"regexp", "grade", "case-sensitive", "preprocess-spaces", "normalize-sentence"});
    auto regexp = std::make_unique<TRegExpTextPattern>();
    regexp->SetDefaults();
    regexp->SetRegExp(c_.Ansi(node["regexp"], "the regular expression"));
    // A grade is a share from 0 to 1; without the key the default from SetDefaults stands.
    if (node["grade"]) regexp->SetQuality(c_.Float(node["grade"], "the grade", 0, 1));
    if (node["case-sensitive"])
      regexp->SetIsCaseSensitive(c_.Bool(node["case-sensitive"], "case-sensitive"));
    if (node["preprocess-spaces"])
      regexp->SetPreprocessSpaces(c_.Bool(node["preprocess-spaces"], "preprocess-spaces"));
    if (node["normalize-sentence"])
      regexp->SetNormalizeSentence(c_.Bool(node["normalize-sentence"], "normalize-sentence"));
    return regexp;
  }
  c_.CheckMap(node, "a pattern",
              {"match", "grade", "case-sensitive", "numbers", "wildcards", "spaces", "precision"});
  if (!node["match"]) c_.Fail(node, "a pattern needs its text (match), regexp or any");
  auto basic = std::make_unique<TBasicTextPattern>();
  basic->SetDefaults();
  basic->SetCriterionText(c_.Ansi(node["match"], "the pattern"));
  if (node["grade"]) basic->SetQuality(c_.Float(node["grade"], "the grade", 0, 1));
  if (node["case-sensitive"])
    basic->SetIsCaseSensitive(c_.Bool(node["case-sensitive"], "case-sensitive"));
  if (node["numbers"]) basic->SetIsNumberAware(c_.Bool(node["numbers"], "numbers"));
  if (node["wildcards"]) basic->SetAreWildcardsSupported(c_.Bool(node["wildcards"], "wildcards"));
  if (node["spaces"]) basic->SetAreSpacesConsidered(c_.Bool(node["spaces"], "spaces"));
  if (const YAML::Node precision = node["precision"]) {
    const AnsiString text = c_.Ansi(precision, "the precision");
    // The precision is handed over as text and judged by the model, so its refusal is caught and
    // placed at this key.
    At(precision, [&] { basic->SetPrecision(text); });
  }
  return basic;
}

void TYamlSourceReader::ReadTyped(const YAML::Node& node, TSimpleQuestion& question) const {
  if (const YAML::Node answer = node["answer"]) {
    // Only a scalar will do: an answer left blank is a null node and fails here, while a quoted
    // empty string passes.
    if (!answer.IsScalar()) c_.Fail(answer, "the answer must be a text");
    question.RightAnswer().Add(ReadPattern(answer));
  }
  if (const YAML::Node patterns = node["patterns"]) {
    c_.CheckSequence(patterns, "the patterns");
    for (const YAML::Node& p : patterns) question.RightAnswer().Add(ReadPattern(p));
  }
  // Catches an empty patterns list as well as the absence of both keys. With both keys given, the
  // answer is added first and the patterns follow.
  if (question.RightAnswer().Count() == 0)
    c_.Fail(node, "a text question needs its answer or patterns");
}

// Reads the items in the order of the source, and the distractors into a package of their own. The
// two use counts are optional and set just when given; they are checked for range here, not
// against the number of items.
void TYamlSourceReader::ReadOrdering(const YAML::Node& node, TSequenceQuestion& question) const {
  ReadPackage(c_.Required(node, "order", "an ordering question"), question.Sequence(), "the order");
  if (const YAML::Node d = node["distractors"]) ReadPackage(d, question.Trash(), "the distractors");
  if (const YAML::Node use = node["use"])
    question.SetSequenceItemsUsed(c_.Int(use, "use", 0, INT32_MAX));
  if (const YAML::Node use = node["use-distractors"])
    question.SetTrashItemsUsed(c_.Int(use, "use-distractors", 0, INT32_MAX));
}

// The partners are linked by position: the loop adds one item to each side per pair, so equal
// indexes belong together.
void TYamlSourceReader::ReadMatching(const YAML::Node& node, TBindQuestion& question) const {
  const YAML::Node pairs = c_.Required(node, "pairs", "a matching question");
  c_.CheckSequence(pairs, "the pairs");
  for (const YAML::Node& pair : pairs) {
    if (!pair.IsSequence() || pair.size() != 2)
      c_.Fail(pair, "a pair must be a list of two: [left, right]");
    auto left = std::make_unique<TContentItem>();
    ReadContent(pair[0], left->Content(), "the left item");
    auto right = std::make_unique<TContentItem>();
    ReadContent(pair[1], right->Content(), "the right item");
    question.Left().Add(std::move(left));
    question.Right().Add(std::move(right));
  }
  // Has to follow the loop, so that the extra items lie beyond the last pair. With the pairs [a,
  // 1] and [b, 2] and the extra item 3, Left holds a, b and Right holds 1, 2, 3.
  if (const YAML::Node extra = node["extra"])
    ReadPackage(extra, question.Right(), "the extra items");
  if (const YAML::Node use = node["use"])
    question.SetLeftItemsUsed(c_.Int(use, "use", 0, INT32_MAX));
  if (const YAML::Node use = node["use-extra"]) {
    // A list or map gives an empty word and so reaches Int, which reports it. The number starts at
    // 1, because no extra items are written as "none".
    const std::string word = use.IsScalar() ? use.Scalar() : std::string();
    if (word == "all")
      question.SetRightExtraItemsUsed(TBindQuestion::kAllExtraItems);
    else if (word == "none")
      question.SetRightExtraItemsUsed(TBindQuestion::kNoExtraItems);
    else
      question.SetRightExtraItemsUsed(
          c_.Int(use, "use-extra (all, none or a number)", 1, INT32_MAX));
  }
}

// Title and items are both optional, so a category may be left empty. The order of the categories
// is that of the source.
void TYamlSourceReader::ReadClassification(const YAML::Node& node,
                                           TArrangeQuestion& question) const {
  const YAML::Node categories = c_.Required(node, "categories", "a classification question");
  c_.CheckSequence(categories, "the categories");
  for (const YAML::Node& c : categories) {
    c_.CheckMap(c, "a category", {"title", "items"});
    auto category = std::make_unique<TArrangeCategory>();
    if (c["title"]) ReadContent(c["title"], category->Title().Content(), "the category's title");
    if (c["items"]) ReadPackage(c["items"], category->Data(), "the category's items");
    question.AddCategory(std::move(category));
  }
  if (const YAML::Node use = node["use"]) question.SetItemsUsed(c_.Int(use, "use", 0, INT32_MAX));
  if (const YAML::Node min = node["min-per-category"])
    question.SetMinItemsPerCategoryUsed(c_.Int(min, "min-per-category", 0, INT32_MAX));
}

// Reads the script from the scalar itself or, with fromFile, from the file that the scalar names.
// Both ways convert to Windows-1251 and split into lines.
std::unique_ptr<TkvmodScript> TYamlSourceReader::ReadScript(const YAML::Node& node,
                                                            bool fromFile) const {
  auto script = std::make_unique<TkvmodScript>();
  if (!fromFile) {
    script->SetScript(SplitScriptLines(c_.Ansi(node, "the script")));
    return script;
  }
  std::filesystem::path path;
  std::string bytes = c_.ReadFile(node, &path);
  // A UTF-8 byte order mark is no part of the script, and its character does not exist in
  // Windows-1251, so it goes before the conversion.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  // The file's own bytes and path are passed as the source, so a character that cannot be
  // converted is reported in the script file and not in the YAML text.
  script->SetScript(SplitScriptLines(SourceToAnsi(bytes, bytes, 0, {path.string(), 1, 1})));
  return script;
}

// Appends to the list, with the script ahead of the listed modifiers whatever their order in the
// source. Sections and questions come through here; the profile reads its modifiers itself, as it
// has no script keys.
void TYamlSourceReader::ReadModifierKeys(const YAML::Node& node, TkvModifierList& list) const {
  if (node["script"] && node["script-file"])
    c_.Fail(node["script-file"], "give either script or script-file, not both");
  if (const YAML::Node s = node["script"]) list.Add(ReadScript(s, false));
  if (const YAML::Node s = node["script-file"]) list.Add(ReadScript(s, true));
  if (const YAML::Node modifiers = node["modifiers"]) {
    c_.CheckSequence(modifiers, "the modifiers");
    for (const YAML::Node& m : modifiers) list.Add(ReadModifier(m));
  }
}

// A modifier without settings is a bare word; one with settings is a map whose first key names it.
std::unique_ptr<TkvModifier> TYamlSourceReader::ReadModifier(const YAML::Node& node) const {
  if (node.IsScalar()) {
    const std::string word = node.Scalar();
    if (word == "shuffle") return std::make_unique<TkvmodShuffle>();
    if (word == "no-correct-answer") return std::make_unique<TkvmodNoCorrectAnswer>();
    if (word == "no-single-choice-hint") return std::make_unique<TkvmodNoSingleChoiceHint>();
    c_.Fail(node, fmt::format("unknown modifier \"{}\" (known: shuffle, no-correct-answer, "
                              "no-single-choice-hint, weight, evaluation, "
                              "no-correct-answer-text, script, script-file)",
                              word));
  }
  // The size test also protects the next statement, which dereferences the first entry.
  if (!node.IsMap() || node.size() == 0) c_.Fail(node, "a modifier must be a word or a map");
  // Because the first key decides, evaluation has to be written before classes. A key that is no
  // scalar gives an empty word and ends as an unknown modifier.
  const std::string word =
      node.begin()->first.IsScalar() ? node.begin()->first.Scalar() : std::string();
  if (word == "weight") {
    c_.CheckMap(node, "the weight modifier", {"weight"});
    auto modifier = std::make_unique<TkvmodSetWeight>();
    modifier->SetNewWeight(
        c_.Int(node["weight"], "the weight", TQuestion::kMinPoints, TQuestion::kMaxPoints));
    return modifier;
  }
  if (word == "evaluation") {
    c_.CheckMap(node, "the evaluation modifier", {"evaluation", "classes"});
    auto modifier = std::make_unique<TkvmodSetEvaluationModel>();
    const std::string model = c_.Utf8(node["evaluation"], "the evaluation");
    // For "lax" nothing is set, and the modifier keeps the model it was constructed with.
    if (model == "dichotomic")
      modifier->SetModel(std::make_unique<TevmDichotomic>());
    else if (model != "lax")
      c_.Fail(node["evaluation"], "the evaluation must be dichotomic or lax");
    if (const YAML::Node classes = node["classes"]) {
      c_.CheckSequence(classes, "the classes");
      TStrings names;
      for (const YAML::Node& k : classes) {
        const std::string_view name = KindClassOf(c_.Utf8(k, "a kind of question"));
        if (name.empty()) c_.Fail(k, "unknown kind of question");
        // The source gives kinds of question in its own words; the modifier receives the class
        // names. Without the classes key its own list stays untouched.
        names.emplace_back(name);
      }
      modifier->SetQuestionClassNames(names);
    }
    return modifier;
  }
  if (word == "no-correct-answer-text") {
    c_.CheckMap(node, "the modifier", {"no-correct-answer-text"});
    auto modifier = std::make_unique<TkvmodSetNoCorrectAnswerContent>();
    ReadContent(node["no-correct-answer-text"], modifier->Content(), "the option's text");
    return modifier;
  }
  if (word == "script" || word == "script-file") {
    c_.CheckMap(node, "the script modifier", {"script", "script-file"});
    return ReadScript(node[word], word == "script-file");
  }
  c_.Fail(node.begin()->first, fmt::format("unknown modifier \"{}\"", word));
}

// Changes the settings that the source names and leaves the others at the defaults that Read put
// in.
void TYamlSourceReader::ReadProfile(const YAML::Node& node, TkvTestProfile& profile) const {
  std::vector<std::string_view> allowed = {"title",
                                           "questions-per-section",
                                           "time-limit",
                                           "label-filter",
                                           "use-label-filter",
                                           "results",
                                           "modifiers",
                                           "marks"};
  // The switches come from a table that serves both this check and the loop that sets them, so an
  // entry added there becomes a key of the profile without a change here.
  for (const TConfigurationSwitch& s : ConfigurationSwitches()) allowed.push_back(s.word);
  c_.CheckMap(node, "the profile", allowed);
  TkvWorkConfiguration& configuration = profile.Configuration();
  if (node["title"]) profile.SetTitle(c_.Ansi(node["title"], "the profile's title"));
  if (const YAML::Node n = node["questions-per-section"])
    configuration.SetQuestionsPerSection(c_.Int(n, "questions-per-section", 0, INT32_MAX));
  if (const YAML::Node n = node["time-limit"])
    configuration.SetTimeLimitMinutes(c_.Int(n, "the time limit (minutes)", 0, INT32_MAX));
  // The table holds pointers to members, so one loop serves the whole set of switches.
  for (const TConfigurationSwitch& s : ConfigurationSwitches())
    if (const YAML::Node n = node[std::string(s.word)]) configuration.*s.flag = c_.Bool(n, s.word);
  if (const YAML::Node filter = node["label-filter"]) {
    const AnsiString text = c_.Ansi(filter, "the label filter");
    configuration.LabelExpression().SetText(text);
    // Giving a filter also turns it on; use-label-filter is read afterwards so that it can
    // overrule this. With a filter and "use-label-filter: false" the text is stored but not
    // applied.
    configuration.UseLabelExpression = true;
    // The result is dropped: the call is made so that a malformed expression throws now and is
    // reported at the filter.
    At(filter, [&] { configuration.LabelExpression().Matches(TNoLabels()); });
  }
  if (const YAML::Node use = node["use-label-filter"])
    configuration.UseLabelExpression = c_.Bool(use, "use-label-filter");
  if (const YAML::Node results = node["results"]) {
    TkvStudentResultPolicy& policy = profile.ResultPolicy();
    const std::string word = results.IsScalar() ? results.Scalar() : std::string();
    if (word == "all" || word == "none") {
      // "all" sets the flags and "none" clears them, both whatever the defaults were.
      for (const TResultFlag& f : ResultFlags()) policy.*f.flag = word == "all";
    } else if (results.IsSequence()) {
      // A list is complete in itself: the flags are cleared first, so a default that is not listed
      // ends up off. An empty list therefore equals "none".
      for (const TResultFlag& f : ResultFlags()) policy.*f.flag = false;
      for (const YAML::Node& r : results) {
        const std::string name = c_.Utf8(r, "a result");
        bool known = false;
        for (const TResultFlag& f : ResultFlags())
          if (f.word == name) policy.*f.flag = known = true;
        if (!known) c_.Fail(r, fmt::format("unknown result \"{}\"", name));
      }
    } else {
      c_.Fail(results, "results must be all, none or a list of the results shown");
    }
  }
  if (const YAML::Node modifiers = node["modifiers"]) {
    c_.CheckSequence(modifiers, "the modifiers");
    for (const YAML::Node& m : modifiers) profile.ModifierList().Add(ReadModifier(m));
  }
  if (const YAML::Node marks = node["marks"]) {
    c_.CheckSequence(marks, "the marks");
    // The items are collected before the try block, so a bad mark or share is reported at its own
    // node and not at the whole list.
    std::vector<TMarkScaleItem> items;
    for (const YAML::Node& m : marks) {
      if (!m.IsSequence() || m.size() != 2)
        c_.Fail(m, "a mark must be a list of two: [mark, lowest share]");
      items.push_back({c_.Ansi(m[0], "the mark"), c_.Float(m[1], "the lowest share", 0, 1)});
    }
    // The rules of the scale concern the items together, so the model checks them in one call.
    // [[2, 0], [3, 0.5]] keeps the order named in the message; with 0.5 before 0 it would be
    // broken. At is not used because the message is extended.
    try {
      profile.MarkScale().SetItems(std::move(items));
    } catch (const Exception& e) {
      c_.Fail(marks, fmt::format("{} The first mark starts at 0, and the shares do not decrease",
                                 e.what()));
    }
  }
}

}  // namespace

// Takes CR, LF and CR LF as line ends. Empty lines inside the text are kept, while a line break at
// the very end adds no empty line; an empty text gives no lines.
TStrings SplitScriptLines(std::string_view text) {
  TStrings lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise count as one more, empty line. In
    // "a\r\nb" the CR at 1 ends "a", i moves to 2 and the next line starts at 3.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// The file name serves the messages, and the base folder is where relative names of pictures and
// scripts start. Errors of the YAML library leave here as ESourceError with a position in the
// text.
TTestSource ReadYamlSource(const std::string& text, const std::string& file,
                           const std::filesystem::path& baseFolder) {
  const TYamlSourceContext context(file, text, baseFolder);
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::DeepRecursion& e) {
    throw ESourceError(context.PositionOf(e.mark), "the source nests lists and maps too deeply");
  } catch (const YAML::Exception& e) {
    // msg is the bare text; what() would add the library's own line and column to the position
    // given here.
    throw ESourceError(context.PositionOf(e.mark), e.msg);
  }
  try {
    // The reader walks the tree as if it were one; aliases may have made it a graph.
    CheckAliases(root, context);
    return TYamlSourceReader(context).Read(root);
  } catch (const ESourceError&) {
    throw;
  } catch (const YAML::Exception& e) {
    throw ESourceError(context.PositionOf(e.mark), e.msg);
  }
}

// The file's own folder becomes the base folder. A bare file name has an empty parent path, for
// which ReadFile takes the current folder in its check.
TTestSource ReadYamlSourceFile(const std::filesystem::path& path) {
  std::string problem;
  const std::optional<std::string> text = ReadSourceFile(path, problem);
  if (!text) throw ESourceError({path.string(), 1, 1}, problem);
  return ReadYamlSource(*text, path.string(), path.parent_path());
}

}  // namespace kv
