// Reading the YAML test source: what a short source gives by default, every kind with its
// fields, and the position of every kind of error.
#include "YamlSourceReader.h"

#include <gtest/gtest.h>

#include "ExportTestUtil.h"
#include "GiftReader.h"
#include "model/ContentItem.h"
#include "model/ContentPackage.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "model/kvmodScript.h"
#include "model/kvmodSetEvaluationModel.h"
#include "model/kvmodSetWeight.h"
#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/Paper.h"
#include "paper/TPO.h"
#include "persist/FastMemoryStream.h"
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
#include "questions/kvmodShuffle.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using testutil::Ansi;

class YamlSourceReaderTest : public testutil::ScratchFolderTest {};

// Neither question names its kind: the options make the first a choice question and the answer
// makes the second a text question. The checks pin what the reader fills in by itself, so a
// changed default has to be changed here too.
TEST_F(YamlSourceReaderTest, AShortQuizGetsTheDefaults) {
  const TTestSource source = Read(
      "questions:\n"
      "  - text: Сколько будет 2 + 2?\n"
      "    options: [\"3\", right: \"4\", \"5\"]\n"
      "  - text: Столица России?\n"
      "    answer: Москва\n");
  // With neither a title nor a name in the source, the title falls back to a fixed word. A name
  // given without a title serves as the title, as the NameTooLongForTheTitle case shows.
  EXPECT_EQ(Ansi("Тест"), source.title);
  const TkvSection& root = source.test->Section();
  // ASSERT rather than EXPECT: a wrong count ends the test here, before Questions is called with
  // an index that may not exist.
  ASSERT_EQ(2, root.QuestionCount());

  // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so the cast itself checks
  // which class the reader chose for the question.
  const auto& choice = dynamic_cast<const TTestQuestion&>(root.Questions(0));
  EXPECT_EQ(Ansi("Сколько будет 2 + 2?"), choice.GetText());
  ASSERT_EQ(3, choice.AnswerCount());
  EXPECT_EQ("4", choice.GetAnswer(1).Paper().GetText());
  // The state holds the right options as zero-based indices. The option marked right is the second
  // of three, hence 1.
  EXPECT_EQ(std::vector<int32_t>{1}, choice.State().Indices());
  EXPECT_EQ(1, choice.Points());
  ASSERT_EQ(1, choice.Modifiers().Count());  // options are shuffled unless the source says not
  EXPECT_TRUE(Is<TkvmodShuffle>(choice.Modifiers().Items(0)));
  // A question without a tag gets its place in the test, counted from 1, so the next question gets
  // 2.
  EXPECT_EQ(1, choice.Tag());

  const auto& typed = dynamic_cast<const TSimpleQuestion&>(root.Questions(1));
  ASSERT_EQ(1, typed.RightAnswer().Count());
  const auto& pattern = dynamic_cast<const TBasicTextPattern&>(typed.RightAnswer().Get(0));
  EXPECT_EQ(Ansi("Москва"), pattern.CriterionText());
  // A plain answer becomes a single basic pattern with the full grade. Grades run from 0 to 1.
  EXPECT_EQ(1.0f, pattern.Quality());
  EXPECT_TRUE(pattern.HasDefaultSettings());
  EXPECT_EQ(2, typed.Tag());

  // A source without a profile section still yields a profile, so the pointer can be followed
  // here.
  const TkvTestProfile& profile = *source.profile;
  EXPECT_EQ(0, profile.Configuration().TimeLimitMinutes());
  EXPECT_FALSE(profile.Configuration().ShuffleQuestions);
  EXPECT_TRUE(profile.Configuration().EditableAnswers);
  EXPECT_TRUE(profile.ResultPolicy().ResultsAvailable);
  EXPECT_TRUE(profile.ResultPolicy().QuestionRightAnswerAvailable);
  EXPECT_TRUE(profile.MarkScale().IsEmpty());
}

TEST_F(YamlSourceReaderTest, EveryKindReadsItsFields) {
  // The source below names these two files, so both must be in the scratch folder before Read is
  // called.
  testutil::WriteFile(folder_ / "pictures" / "dot.png", testutil::OnePixelPng());
  testutil::WriteFile(folder_ / "draw.pas", "var a: Integer;\nbegin\n  a := 1;\nend.\n");
  // The raw string needs its yaml delimiter: the match "$(a)" contains a closing parenthesis
  // followed by a quote, which would end a raw string without one. The \n in the first question's
  // text stays two characters in C++ and becomes a line break when YAML reads the double-quoted
  // scalar.
  const TTestSource source = Read(R"yaml(
title: Заголовок
name: Корень
sections:
  - name: Первый
    script: "var z: Integer; begin z := 2; end."
    questions:
      - text: ["Строка 1\nСтрока 2", picture: pictures/dot.png]
        weight: 3
        evaluation: lax
        labels: [АЛГ, easy]
        disabled: true
        shuffle: false
        single-choice: true
        options:
          - a
          - text: b
            right: true
            fixed: true
          - text: c
            no-correct-answer: true
        modifiers: [no-correct-answer, {weight: 5}, {evaluation: dichotomic, classes: [choice]}]
      - kind: text
        script-file: draw.pas
        patterns:
          - match: "$(a)"
            grade: 0.5
            case-sensitive: true
            numbers: false
            wildcards: false
            spaces: false
            precision: "0,5"
          - regexp: "^a+$"
            normalize-sentence: false
          - any: [x, y]
  - name: Второй
    questions:
      - order: [один, два]
        distractors: [три]
        use: 2
        use-distractors: 1
      - pairs: [[л1, п1], [л2, п2]]
        extra: [п3]
        use: 1
        use-extra: none
      - categories:
          - title: К1
            items: [э1, э2]
          - title: К2
        use: 2
        min-per-category: 1
profile:
  title: Профиль
  questions-per-section: 1
  time-limit: 15
  shuffle-questions: true
  editable-answers: false
  label-filter: "АЛГ | easy"
  results: [results, total-mark]
  modifiers: [no-single-choice-hint]
  marks: [["2", 0], ["5", 0.75]]
)yaml");
  EXPECT_EQ(Ansi("Заголовок"), source.title);
  const TkvSection& root = source.test->Section();
  EXPECT_EQ(Ansi("Корень"), root.Name());
  ASSERT_EQ(2, root.SectionCount());
  const TkvSection& first = root.Sections(0);
  // A script has no field of its own in the section: it becomes a script modifier in the section's
  // list.
  ASSERT_EQ(1, first.Modifiers().Count());
  EXPECT_TRUE(Is<TkvmodScript>(first.Modifiers().Items(0)));

  const auto& choice = dynamic_cast<const TTestQuestion&>(first.Questions(0));
  const TPaper& paper = choice.Question();
  // The text list joins a string and a picture into one paper. The line break inside the string
  // splits it into two runs with a TLPO between them.
  ASSERT_EQ(4, paper.Count());  // run, line break, run, picture
  EXPECT_TRUE(Is<TTPO>(paper.Objects(0)));
  EXPECT_TRUE(Is<TLPO>(paper.Objects(1)));
  EXPECT_EQ(Ansi("Строка 2"), dynamic_cast<const TTPO&>(paper.Objects(2)).Text());
  const auto& picture = dynamic_cast<const TGPO&>(paper.Objects(3));
  AnsiString pictureClass;
  TFastMemoryStream bytes;
  picture.GetImage(pictureClass, bytes);
  EXPECT_EQ("PngObject", pictureClass);
  // The picture keeps the size of the file's own bytes, so it must not be encoded anew on the way
  // in.
  EXPECT_EQ(static_cast<int64_t>(testutil::OnePixelPng().size()), bytes.Size());
  EXPECT_EQ(3, choice.Points());
  // The null check comes first because && stops there, so a question without a model fails the
  // check instead of dereferencing a null pointer.
  EXPECT_TRUE(choice.EvaluationModel() && Is<TevmLax>(*choice.EvaluationModel()));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ((TStrings{Ansi("АЛГ"), "easy"}), choice.Labels());
  EXPECT_TRUE(choice.Disabled());
  EXPECT_TRUE(choice.SingleChoice());
  EXPECT_EQ(0, choice.GetAnswer(0).Flags());
  // This option is both right and fixed, yet its flags show the fixed position alone: being right
  // is recorded in the state's indices.
  EXPECT_EQ(TTestAnswer::kFixedPosition, choice.GetAnswer(1).Flags());
  EXPECT_EQ(TTestAnswer::kNoCorrectAnswerOption, choice.GetAnswer(2).Flags());
  EXPECT_EQ(std::vector<int32_t>{1}, choice.State().Indices());
  ASSERT_EQ(3, choice.Modifiers().Count());  // no shuffle: the source said so
  EXPECT_TRUE(Is<TkvmodNoCorrectAnswer>(choice.Modifiers().Items(0)));
  // The question's own weight of 3 went into Points, while a weight in the modifier list becomes a
  // modifier that carries 5. The two do not overwrite each other.
  EXPECT_EQ(5, dynamic_cast<const TkvmodSetWeight&>(choice.Modifiers().Items(1)).NewWeight());
  const auto& model = dynamic_cast<const TkvmodSetEvaluationModel&>(choice.Modifiers().Items(2));
  EXPECT_TRUE(Is<TevmDichotomic>(model.Model()));
  // The source says choice, but the modifier stores the class name that the model uses for that
  // kind.
  EXPECT_EQ(TStrings{"TestQuestion"}, model.QuestionClassNames());

  const auto& typed = dynamic_cast<const TSimpleQuestion&>(first.Questions(1));
  // One modifier, the script: unlike a choice question, a text question gets no shuffle modifier
  // by default.
  ASSERT_EQ(1, typed.Modifiers().Count());
  // The script is held line by line with its indentation. The file's last line break adds no empty
  // fifth string.
  EXPECT_EQ((TStrings{"var a: Integer;", "begin", "  a := 1;", "end."}),
            dynamic_cast<const TkvmodScript&>(typed.Modifiers().Items(0)).Script());
  // The key of each entry chooses the pattern's class: match gives a basic pattern, regexp a
  // regular expression and any a composite one. Their order in the source is kept.
  ASSERT_EQ(3, typed.RightAnswer().Count());
  const auto& basic = dynamic_cast<const TBasicTextPattern&>(typed.RightAnswer().Get(0));
  EXPECT_EQ("$(a)", basic.CriterionText());
  EXPECT_EQ(0.5f, basic.Quality());
  EXPECT_TRUE(basic.IsCaseSensitive());
  // The source turns these three settings off, and joining them with || makes the check fail if
  // even one is still on.
  EXPECT_FALSE(basic.IsNumberAware() || basic.AreWildcardsSupported() ||
               basic.AreSpacesConsidered());
  // The precision is kept as the text that was given, decimal comma included.
  EXPECT_EQ("0,5", basic.Precision());
  const auto& regexp = dynamic_cast<const TRegExpTextPattern&>(typed.RightAnswer().Get(1));
  EXPECT_EQ("^a+$", regexp.RegExp());
  // The source switches off sentence normalization alone, so the other setting must keep its
  // default of true.
  EXPECT_TRUE(regexp.PreprocessSpaces());
  EXPECT_FALSE(regexp.NormalizeSentence());
  EXPECT_EQ(2, dynamic_cast<const TCompositeTextPattern&>(typed.RightAnswer().Get(2)).Count());

  const TkvSection& second = root.Sections(1);
  const auto& ordering = dynamic_cast<const TSequenceQuestion&>(second.Questions(0));
  EXPECT_EQ(2, ordering.Sequence().Count());
  // Distractors are stored apart from the sequence, so the sequence still counts two items.
  EXPECT_EQ(Ansi("три"), ordering.Trash().Items(0).Content().GetText());
  EXPECT_EQ(2, ordering.SequenceItemsUsed());
  EXPECT_EQ(1, ordering.TrashItemsUsed());
  const auto& matching = dynamic_cast<const TBindQuestion&>(second.Questions(1));
  EXPECT_EQ(2, matching.Left().Count());
  // The right side holds the partners of the pairs first, in the order of the left side, and the
  // extra items after them: two pairs and one extra make three, with the extra at index 2.
  ASSERT_EQ(3, matching.Right().Count());
  EXPECT_EQ(Ansi("п2"), matching.Right().Items(1).Content().GetText());
  EXPECT_EQ(Ansi("п3"), matching.Right().Items(2).Content().GetText());
  EXPECT_EQ(1, matching.LeftItemsUsed());
  // The word none is stored as a constant of its own instead of an item count.
  EXPECT_EQ(TBindQuestion::kNoExtraItems, matching.RightExtraItemsUsed());
  // This is the third question of the second section, after two in the first, so its tag is 2 + 3
  // = 5: numbering does not start again in a new section.
  const auto& arrange = dynamic_cast<const TArrangeQuestion&>(second.Questions(2));
  ASSERT_EQ(2, arrange.CategoryCount());
  EXPECT_EQ(Ansi("К1"), arrange.Category(0).Title().Content().GetText());
  EXPECT_EQ(2, arrange.Category(0).Data().Count());
  // A category without items is accepted and stays empty.
  EXPECT_EQ(0, arrange.Category(1).Data().Count());
  EXPECT_EQ(2, arrange.ItemsUsed());
  EXPECT_EQ(1, arrange.MinItemsPerCategoryUsed());
  // Tags follow the test's order.
  EXPECT_EQ(5, arrange.Tag());

  const TkvTestProfile& profile = *source.profile;
  EXPECT_EQ(Ansi("Профиль"), profile.Title());
  EXPECT_EQ(1, profile.Configuration().QuestionsPerSection());
  EXPECT_EQ(15, profile.Configuration().TimeLimitMinutes());
  EXPECT_TRUE(profile.Configuration().ShuffleQuestions);
  EXPECT_FALSE(profile.Configuration().EditableAnswers);
  // The source has no key for this flag: giving a label filter is what turns it on.
  EXPECT_TRUE(profile.Configuration().UseLabelExpression);
  EXPECT_EQ(Ansi("АЛГ | easy"), profile.Configuration().LabelExpression().Text());
  EXPECT_TRUE(profile.ResultPolicy().ResultsAvailable && profile.ResultPolicy().TotalMarkAvailable);
  // The results list names what is shown. Results of single questions are not on it, so they are
  // off.
  EXPECT_FALSE(profile.ResultPolicy().QuestionResultsAvailable);
  EXPECT_EQ(1, profile.ModifierList().Count());
  // Comparing floats exactly works here because 0.75 has an exact binary form.
  EXPECT_EQ((std::vector<TMarkScaleItem>{{"2", 0}, {"5", 0.75f}}), profile.MarkScale().Items());
}

// A block scalar's final line break is no part of the text; a line break inside is a TLPO.
TEST_F(YamlSourceReaderTest, MultiLineTextsBecomeLineBreaks) {
  const TTestSource source =
      Read("questions:\n  - text: |\n      один\n\n      два\n    answer: x\n");
  const TPaper& paper =
      dynamic_cast<const TPaperQuestion&>(source.test->Section().Questions(0)).Question();
  // The text is a run, two breaks and a run. The blank line puts the two breaks side by side with
  // no empty run between them.
  ASSERT_EQ(4, paper.Count());
  EXPECT_TRUE(Is<TLPO>(paper.Objects(1)) && Is<TLPO>(paper.Objects(2)));
  // Plain text writes each break as a carriage return and a line feed.
  EXPECT_EQ(Ansi("один\r\n\r\nдва"), paper.GetPlainText());
}

// Each bad source with the place and the message its error must name.
struct TBadSource {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores, as GoogleTest requires.
  const char* name;
  const char* text;
  // Lines and columns count from 1, and columns count characters, not bytes. In
  // CharacterInAnOption the emoji is the 35th character of its line, although the Cyrillic letters
  // before it take two bytes each in UTF-8. The euro sign earlier in that line passes because
  // Windows-1251 has it.
  const char* error;  // after "<folder>/test.yaml:"
};

// An error about a value points at the value, one about a missing key at the map that lacks it.
// WeightOutOfRange gives 3:13: four spaces, the seven characters of the key with its colon and one
// more space put 1001 in column 13. NoOptions gives 2:5, where the question's map starts after the
// dash. DecreasingMarks points at the whole marks list, since it is the order of its entries that
// is refused. The two overlong texts have 101 characters, one past the limit.
const TBadSource kBadSources[] = {
    {"YamlSyntax", "questions:\n  - text: [a, b\n", "3:1: end of sequence flow not found"},
    {"UnknownTopKey", "question:\n  - answer: x\n",
     "1:1: unknown key \"question\" in the test (known keys: title, name, questions, sections, "
     "modifiers, script, script-file, profile)"},
    {"Empty", "", "1:1: the source is empty: it needs at least one question"},
    {"KindUnclear", "questions:\n  - text: Что?\n",
     "2:5: cannot tell the kind of the question: give its options, answer, patterns, order, "
     "pairs or categories, or its kind"},
    {"UnknownKind", "questions:\n  - kind: essay\n    text: a\n",
     "2:11: unknown kind of question (known: choice, text, ordering, matching, classification)"},
    {"KeyOfAnotherKind", "questions:\n  - kind: text\n    answer: x\n    options: [a]\n",
     "4:5: unknown key \"options\" in a text question (known keys: kind, text, weight, "
     "evaluation, labels, disabled, tag, modifiers, script, script-file, answer, patterns)"},
    {"DuplicateKey", "questions:\n  - answer: x\n    answer: y\n",
     "3:5: the key \"answer\" is given twice"},
    {"WeightOutOfRange", "questions:\n  - answer: x\n    weight: 1001\n",
     "3:13: the weight must lie between 1 and 1000"},
    {"WeightNotANumber", "questions:\n  - answer: x\n    weight: два\n",
     "3:13: the weight must be a whole number"},
    {"BadBoolean", "questions:\n  - answer: x\n    disabled: maybe\n",
     "3:15: disabled must be true or false"},
    {"CharacterOutsideTheCodePage", "questions:\n  - text: Сколько ☃ снеговиков?\n    answer: x\n",
     "2:19: the character \"☃\" (U+2603) cannot be written in Windows-1251"},
    {"CharacterInAnOption", "questions:\n  - options: [\"а\", right: \"б€\", \"в😀\"]\n",
     "2:35: the character \"😀\" (U+1F600) cannot be written in Windows-1251"},
    {"MissingPicture", "questions:\n  - text: [a, picture: нет.png]\n    answer: x\n",
     "2:24: cannot open the file"},
    {"PictureOutsideTheFolder", "questions:\n  - text: [a, picture: ../x.png]\n    answer: x\n",
     "2:24: the file \"../x.png\" lies outside the source's folder"},
    {"ScriptFileByAbsoluteName", "questions:\n  - answer: x\n    script-file: /etc/passwd\n",
     "3:18: the file \"/etc/passwd\" lies outside the source's folder"},
    {"NotAPicture", "questions:\n  - text: [a, picture: test.yaml]\n    answer: x\n",
     "2:24: the picture is neither a PNG nor a JPEG file"},
    {"TagOfAnotherQuestion", "questions:\n  - answer: x\n    tag: 2\n  - answer: y\n",
     "3:10: the tag 2 is already another question's"},
    {"NoOptions", "questions:\n  - kind: choice\n    text: a\n",
     "2:5: a choice question needs its options"},
    {"OptionWithoutText", "questions:\n  - options: [a, {}]\n",
     "2:18: an option needs the key \"right\""},
    {"OrderingWithoutOrder", "questions:\n  - kind: ordering\n    text: a\n",
     "2:5: an ordering question needs the key \"order\""},
    {"PictureWithoutFile", "questions:\n  - text: [{}]\n    answer: x\n",
     "2:12: a part of the content needs the key \"picture\""},
    {"PairOfThree", "questions:\n  - pairs: [[a, b, c]]\n", "2:13: a pair must be a list of two"},
    {"BadLabel", "questions:\n  - answer: x\n    labels: [ok, \"не метка\"]\n",
     "3:18: \"не метка\" is no label"},
    {"BadPrecision", "questions:\n  - patterns: [{match: \"1\", precision: \"-1\"}]\n",
     "2:40: BasicTextPattern.SetPrecision: Invalid argument: \"-1\"."},
    {"GradeAboveOne", "questions:\n  - patterns: [{match: a, grade: 2}]\n",
     "2:34: the grade must lie between 0 and 1"},
    {"UnknownModifier", "questions:\n  - answer: x\n    modifiers: [sparkle]\n",
     "3:17: unknown modifier \"sparkle\""},
    {"BothScripts", "questions:\n  - answer: x\n    script: a\n    script-file: b.pas\n",
     "4:18: give either script or script-file, not both"},
    {"MissingScriptFile", "questions:\n  - answer: x\n    script-file: нет.pas\n",
     "3:18: cannot open the file"},
    {"DecreasingMarks",
     "questions:\n  - answer: x\nprofile:\n  marks: [[a, 0], [b, 0.6], [c, 0.5]]\n",
     "4:10: Ошибочная шкала оценивания."},
    {"BadLabelFilter", "questions:\n  - answer: x\nprofile:\n  label-filter: \"(a\"\n",
     "4:17: Ошибочное выражение: \"(a\"."},
    {"UnknownResult", "questions:\n  - answer: x\nprofile:\n  results: [results, colours]\n",
     "4:22: unknown result \"colours\""},
    {"TitleTooLong",
     "title: 12345678901234567890123456789012345678901234567890123456789012345678901234567890"
     "123456789012345678901\nquestions:\n  - answer: x\n",
     "1:8: the title is longer than 100 characters"},
    {"NameTooLongForTheTitle",
     "name: 12345678901234567890123456789012345678901234567890123456789012345678901234567890"
     "123456789012345678901\nquestions:\n  - answer: x\n",
     "1:7: the test's name, which is also the title, is longer than 100 characters"},
};

class YamlSourceErrorTest : public testutil::ScratchFolderTest,
                            public ::testing::WithParamInterface<TBadSource> {};

TEST_P(YamlSourceErrorTest, NamesTheFileLineAndColumn) {
  const TBadSource& bad = GetParam();
  try {
    Read(bad.text);
    // Reached when Read accepts the source. An exception of another type is not caught below, and
    // GoogleTest reports it as a failure.
    FAIL() << "no error";
  } catch (const ESourceError& e) {
    const std::string expected = (folder_ / "test.yaml").string() + ":" + bad.error;
    // Only the start of the message is compared, so a row may leave out the end of a long one. If
    // the message is shorter than expected, substr returns what there is and the comparison fails.
    // The full message is printed on failure.
    EXPECT_EQ(expected, std::string(e.what()).substr(0, expected.size())) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, YamlSourceErrorTest, ::testing::ValuesIn(kBadSources),
                         [](const auto& param) { return std::string(param.param.name); });

// A folder where a file is named, for the source itself or a file it names, is an error at the
// name, not a failed read.
TEST_F(YamlSourceReaderTest, AFolderNamedAsAFileIsAnErrorAtItsName) {
  // Both names lead back to the source's own folder, so they pass the rule that files must lie
  // inside it and reach the check for a folder.
  const struct {
    const char* text;
    int line, column;
  } kNames[] = {
      {"questions:\n  - text: [a, picture: .]\n    answer: x\n", 2, 24},
      {"questions:\n  - answer: x\n    script-file: ./\n", 3, 18},
  };
  for (const auto& name : kNames) {
    SCOPED_TRACE(name.text);
    try {
      Read(name.text);
      FAIL() << "no error";
    } catch (const ESourceError& e) {
      EXPECT_NE(std::string::npos, e.Message().find("is a folder, not a file")) << e.what();
      EXPECT_EQ(name.line, e.Where().line);
      EXPECT_EQ(name.column, e.Where().column);
    }
  }
  // The unary plus turns each lambda into a plain function pointer. Without it the two lambdas
  // have different types, and the loop could not deduce one element type for the list.
  for (const auto& read : {+[](const fs::path& p) { ReadYamlSourceFile(p); },
                           +[](const fs::path& p) { ReadGiftFile(p); }}) {
    try {
      read(folder_);
      FAIL() << "no error";
    } catch (const ESourceError& e) {
      EXPECT_EQ("\"" + folder_.string() + "\" is a folder, not a file", e.Message());
    }
  }
}

// A source nested past the YAML reader's depth limit is an error of the source, not a crash.
TEST_F(YamlSourceReaderTest, DeepNestingIsAnErrorAtItsPlace) {
  try {
    // The brackets are never closed, which would be a syntax error at the end of the text. The
    // depth error has to come first, while the parser is still going down.
    Read("questions: " + std::string(5000, '['));
    FAIL() << "no error";
  } catch (const ESourceError& e) {
    EXPECT_EQ("the source nests lists and maps too deeply", e.Message());
    EXPECT_EQ(1, e.Where().line);
  }
}

// An alias repeats what its anchor names; one inside the list it names, or aliases of aliases
// that stand for far more values than the text holds, fail before any question is read.
TEST_F(YamlSourceReaderTest, AliasesRepeatAPartButNeitherContainThemselvesNorMultiply) {
  const TTestSource reused =
      Read("questions:\n  - options: &o [a, right: b]\n  - text: again\n    options: *o\n");
  // Both questions must hold the full list, so the alias works as if the options had been written
  // out twice.
  ASSERT_EQ(2, reused.test->Section().QuestionCount());
  for (int i = 0; i < 2; ++i) {
    const auto& q = dynamic_cast<const TTestQuestion&>(reused.test->Section().Questions(i));
    EXPECT_EQ(2, q.AnswerCount());
    EXPECT_EQ(Ansi("b"), q.GetAnswer(1).Paper().GetPlainText());
  }

  try {
    // The alias stands inside the list that its anchor names, so expanding it would have no end.
    Read("questions:\n  - patterns: &p [{any: *p}]\n");
    FAIL() << "no error";
  } catch (const ESourceError& e) {
    EXPECT_EQ("an alias stands for a list or map that contains the alias itself", e.Message());
    EXPECT_EQ(2, e.Where().line);
  }

  // Each level repeats the one before ten times: 111110 repeated values at the last one.
  std::string multiplied =
      "questions:\n  - patterns:\n      - &l0 {any: [x, x, x, x, x, x, x, x, x, x]}\n";
  // The last level holds 10 maps of level 3, 100 of level 2, 1000 of level 1 and 10000 of level 0
  // with 100000 x's in them, which adds up to 111110. One level fewer would give 11110, far below
  // the limit of 100000.
  for (int level = 1; level <= 4; ++level) {
    const std::string before = "*l" + std::to_string(level - 1);
    multiplied += "      - &l" + std::to_string(level) + " {any: [" + before;
    // The first alias is already in the string, so nine more make ten.
    for (int k = 1; k < 10; ++k) multiplied += ", " + before;
    multiplied += "]}\n";
  }
  try {
    Read(multiplied);
    FAIL() << "no error";
  } catch (const ESourceError& e) {
    // Found at index 0 means that the message starts with these words. What follows them is left
    // open.
    EXPECT_EQ(0u, e.Message().find("the aliases of the source stand for more than 100000 values"))
        << e.Message();
  }
}

// A script file is a source of its own: its errors name it.
TEST_F(YamlSourceReaderTest, AScriptFileErrorNamesTheScriptFile) {
  // The snowman is the sixth character of the script's second line, after two spaces, two slashes
  // and a space. This is the position expected below.
  testutil::WriteFile(folder_ / "s.pas", "begin\n  // ☃\nend.\n");
  try {
    Read("questions:\n  - answer: x\n    script-file: s.pas\n");
    FAIL() << "no error";
  } catch (const ESourceError& e) {
    // The position is inside s.pas and not at the key in test.yaml. A script file that cannot be
    // opened is reported at its name in test.yaml instead.
    EXPECT_EQ((folder_ / "s.pas").string(), e.Where().file);
    EXPECT_EQ(2, e.Where().line);
    EXPECT_EQ(6, e.Where().column);
  }
}

}  // namespace
}  // namespace kv
