/*
 * Checks the class registry: which classes can be registered, how they are found by name, and how
 * a class is supplied later for an item that was registered by its descriptor alone. The first
 * part builds the expected metadata of the program's classes from tables and compares it with what
 * a registry reads from the embedded resources, in both directions. The later parts use a few
 * small classes and a scripted provider to test order, error messages and the registry's state
 * after a failure. The cases build registries of their own, so they share no state.
 */
#include "persist/ClassRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/Resources.h"
#include "support/ErrorCapture.h"

namespace kv {
namespace {

using testutil::ErrorOf;

// Stand-ins named like model classes, so that their stored names find the embedded metadata.
class TTestQuestion : public TObject {
  // The stored name is the declared name without its leading T: this class registers as
  // "TestQuestion", and TevmLax below as "evmLax".
  KV_CLASS(TTestQuestion, TObject)
};
class TSimpleQuestion : public TObject {
  KV_CLASS(TSimpleQuestion, TObject)
};
class TevmLax : public TObject {
  KV_CLASS(TevmLax, TObject)
};
class TkvTest : public TObject {
  KV_CLASS(TkvTest, TObject)
};
class TNoMetadata : public TObject {
  // No CLASSINFO resource is embedded under "NoMetadata", so registering this class has to fail.
  // The registration error cases depend on that.
  KV_CLASS(TNoMetadata, TObject)
};

// ---------------------------------------------------------------------------------------------
// The metadata of every registered class, as the program is to return it.

// Every class the program registers, by group, in registration order.
const char* const kRegistrations[] = {
    // profiles
    "TkvTestProfileCollection",
    // test model
    "TevmDichotomic",
    "TevmLax",
    "TkvaltSetEvaluationModel",
    "TkvaltSetWeight",
    "TkvaltVars",
    "TkvArcTest",
    "TkvmodScript",
    "TkvmodSetEvaluationModel",
    "TkvmodSetWeight",
    "TkvTest",
    "TStoredQuestion",
    "TProblemQuestionPredicate",
    "TProblemPredicateVerifierForPaperQuestion",
    "TAndOrQuestionPredicate",
    "TAndOrPredicateVerifierForQuestion",
    "TTrueQuestionPredicate",
    "TTruePredicateVerifierForQuestion",
    "TWeightQuestionPredicate",
    "TWeightPredicateVerifierForQuestion",
    "TTypeQuestionPredicate",
    "TTypePredicateVerifierForQuestion",
    "TModifierQuestionPredicate",
    "TModifierPredicateVerifierForQuestion",
    "TTagQuestionPredicate",
    "TTagPredicateVerifierForQuestion",
    "TTextQuestionPredicate",
    "TTextPredicateVerifierForPaperQuestion",
    "TEnabledQuestionPredicate",
    "TEnabledPredicateVerifierForQuestion",
    "TDisabledQuestionPredicate",
    "TDisabledPredicateVerifierForQuestion",
    "TDir",
    "TLabelQuestionPredicate",
    "TLabelPredicateVerifierForQuestion",
    // classification
    "TArrangeQuestion",
    "TArrangeQuestionState",
    "TkvaltSpawnArrangeQuestion",
    "TProblemPredicateVerifierForArrangeQuestion",
    "TTextPredicateVerifierForArrangeQuestion",
    // matching
    "TBindQuestion",
    "TBindQuestionState",
    "TkvaltSpawnBindQuestion",
    "TProblemPredicateVerifierForBindQuestion",
    "TTextPredicateVerifierForBindQuestion",
    // ordering
    "TkvaltSpawnSequenceQuestion",
    "TSequenceQuestion",
    "TSequenceQuestionState",
    "TProblemPredicateVerifierForSequenceQuestion",
    "TTextPredicateVerifierForSequenceQuestion",
    // text input
    "TBasicTextPattern",
    "TCompositeTextPattern",
    "TkvaltSpawnSimpleQuestion",
    "TRegExpProcessor",
    "TRegExpTextPattern",
    "TSimpleQuestion",
    "TSimpleQuestionState",
    "TProblemPredicateVerifierForSimpleQuestion",
    "TTextPredicateVerifierForSimpleQuestion",
    // multiple choice
    "TkvaltNoCorrectAnswer",
    "TkvaltShuffle",
    "TkvaltSingleChoice",
    "TkvmodNoCorrectAnswer",
    "TkvmodNoSingleChoiceHint",
    "TkvmodShuffle",
    "TTestQuestion",
    "TTestQuestionState",
    "TProblemPredicateVerifierForTestQuestion",
    "TTextPredicateVerifierForTestQuestion",
    "TkvmodSetNoCorrectAnswerContent",
    "TkvaltSetTestAnswerContent",
    // views
    "TArrangeQuestionForm",
    "TBindQuestionForm",
    "TSequenceQuestionForm",
    "TSimpleQuestionForm",
    "TTestQuestionForm",
    // script engine
    "TkvPascalScriptVM",
};

// Expected content of a catQuestion category, one row per question class. The texts are UTF-8 and
// hold what the rendered descriptor must show, so even the priority is a string.
struct QuestionRow {
  const char* name;
  const char* defaultModel;
  // Comma-separated with no spaces; a later test splits the metadata value at the commas and
  // compares the parts exactly.
  const char* models;
  const char* priority;
  const char* title;
  const char* typeLabel;
  const char* viewer;
  const char* editor;
};
const QuestionRow kQuestions[] = {
    {"TestQuestion", "evmDichotomic", "evmDichotomic,evmLax", "1000", "Вопрос с выбором ответа",
     "выбор", "TestQuestionForm", "TestQuestionEditorForm"},
    {"SimpleQuestion", "evmLax", "evmDichotomic,evmLax", "2000", "Вопрос с вводом ответа", "ввод",
     "SimpleQuestionForm", "SimpleQuestionEditorForm"},
    {"BindQuestion", "evmDichotomic", "evmDichotomic,evmLax", "3000", "Вопрос на соответствие",
     "соотв.", "BindQuestionForm", "BindQuestionEditorForm"},
    {"SequenceQuestion", "evmDichotomic", "evmDichotomic,evmLax", "4000", "Вопрос на упорядочение",
     "упор.", "SequenceQuestionForm", "SequenceQuestionEditorForm"},
    {"ArrangeQuestion", "evmDichotomic", "evmDichotomic,evmLax", "5000", "Вопрос на классификацию",
     "класс.", "ArrangeQuestionForm", "ArrangeQuestionEditorForm"},
};

// Expected content shared by three kinds of class: evaluation models, modifiers and predicates.
// The category is not stored in the row; it is passed in when the rows are rendered.
struct TitledRow {
  const char* name;
  const char* priority;
  const char* title;
  // An empty string differs from null: the property is then present with no value, and the
  // rendered text has a bare "EditorClass=" line.
  const char* editor;  // null: the category has no EditorClass
};
const TitledRow kEvaluationModels[] = {
    {"evmDichotomic", "1000", "Жесткое оценивание (верно/неверно)", nullptr},
    {"evmLax", "2000", "Мягкое оценивание (учет степени правильности ответа)", nullptr},
};
const TitledRow kModifiers[] = {
    {"kvmodNoSingleChoiceHint", "1000", "Запрет подсказки о единственном верном ответе", ""},
    {"kvmodNoCorrectAnswer", "2000", "Добавление варианта \"Верных ответов нет\"", ""},
    {"kvmodSetNoCorrectAnswerContent", "2500", "Изменение текста варианта \"Верных ответов нет\"",
     "kvmodSetNoCorrectAnswerContentForm"},
    {"kvmodShuffle", "3000", "Перемешивание вариантов ответов", ""},
    {"kvmodSetEvaluationModel", "4000", "Настройка модели оценивания",
     "kvmodSetEvaluationModelForm"},
    {"kvmodSetWeight", "5000", "Изменение веса вопроса", "kvmodSetWeightForm"},
    {"kvmodScript", "6000", "Сценарий", "kvmodScriptForm"},
};
// The first three predicates have no editor, priority 0 and their own name in angle brackets as
// the title. The metadata has to reproduce these rows literally, like the rest.
const TitledRow kPredicates[] = {
    {"TrueQuestionPredicate", "0", "<TrueQuestionPredicate>", ""},
    {"AndOrQuestionPredicate", "0", "<AndOrQuestionPredicate>", ""},
    {"ProblemQuestionPredicate", "0", "<ProblemQuestionPredicate>", ""},
    {"TextQuestionPredicate", "1000", "Содержит текст", "TextQuestionPredicateEditorForm"},
    {"LabelQuestionPredicate", "1200", "Содержит метки", "LabelQuestionPredicateEditorForm"},
    {"DisabledQuestionPredicate", "1500", "Запрещено использование",
     "PlainQuestionPredicateEditorForm"},
    {"EnabledQuestionPredicate", "1700", "Разрешено использование",
     "PlainQuestionPredicateEditorForm"},
    {"ModifierQuestionPredicate", "2500", "Содержит модификатор",
     "ModifierQuestionPredicateEditorForm"},
    {"WeightQuestionPredicate", "3000", "Вес от [...] до [...]",
     "WeightQuestionPredicateEditorForm"},
    {"TypeQuestionPredicate", "5000", "Тип = [...]", "TypeQuestionPredicateEditorForm"},
    {"TagQuestionPredicate", "6000", "Код = [...]", "TagQuestionPredicateEditorForm"},
};

// Expected content of a catQuestionPredicateVerifier category, which ties one predicate class to
// one question class.
struct VerifierRow {
  const char* name;
  const char* predicate;
  const char* question;
};
// Nine predicates are verified for "Question" in general. The Problem and Text predicates instead
// have one verifier for each of six question classes, so the table has 9 + 6 + 6 = 21 rows.
const VerifierRow kVerifiers[] = {
    {"AndOrPredicateVerifierForQuestion", "AndOrQuestionPredicate", "Question"},
    {"DisabledPredicateVerifierForQuestion", "DisabledQuestionPredicate", "Question"},
    {"EnabledPredicateVerifierForQuestion", "EnabledQuestionPredicate", "Question"},
    {"LabelPredicateVerifierForQuestion", "LabelQuestionPredicate", "Question"},
    {"ModifierPredicateVerifierForQuestion", "ModifierQuestionPredicate", "Question"},
    {"TagPredicateVerifierForQuestion", "TagQuestionPredicate", "Question"},
    {"TruePredicateVerifierForQuestion", "TrueQuestionPredicate", "Question"},
    {"TypePredicateVerifierForQuestion", "TypeQuestionPredicate", "Question"},
    {"WeightPredicateVerifierForQuestion", "WeightQuestionPredicate", "Question"},
    {"ProblemPredicateVerifierForPaperQuestion", "ProblemQuestionPredicate", "PaperQuestion"},
    {"ProblemPredicateVerifierForTestQuestion", "ProblemQuestionPredicate", "TestQuestion"},
    {"ProblemPredicateVerifierForSimpleQuestion", "ProblemQuestionPredicate", "SimpleQuestion"},
    {"ProblemPredicateVerifierForBindQuestion", "ProblemQuestionPredicate", "BindQuestion"},
    {"ProblemPredicateVerifierForSequenceQuestion", "ProblemQuestionPredicate", "SequenceQuestion"},
    {"ProblemPredicateVerifierForArrangeQuestion", "ProblemQuestionPredicate", "ArrangeQuestion"},
    {"TextPredicateVerifierForPaperQuestion", "TextQuestionPredicate", "PaperQuestion"},
    {"TextPredicateVerifierForTestQuestion", "TextQuestionPredicate", "TestQuestion"},
    {"TextPredicateVerifierForSimpleQuestion", "TextQuestionPredicate", "SimpleQuestion"},
    {"TextPredicateVerifierForBindQuestion", "TextQuestionPredicate", "BindQuestion"},
    {"TextPredicateVerifierForSequenceQuestion", "TextQuestionPredicate", "SequenceQuestion"},
    {"TextPredicateVerifierForArrangeQuestion", "TextQuestionPredicate", "ArrangeQuestion"},
};

// Expected content of a catStoredObject category, together with the categories that follow it in
// the same descriptor.
struct StoredRow {
  const char* name;
  const char* title;
  // In bytes. Just the size of the icon is compared, not its pixels.
  size_t iconSize;
  // Already in the form Render gives and appended as it stands, so the order of categories counts:
  // for "Dir", catDirectory must come before catCreatable.
  const char* otherCategories;  // rendered
};
const StoredRow kStoredDocuments[] = {
    {"kvTest", "Тест", 1334, "[catCreatable]\n"},
    {"kvTestProfileCollection", "Набор профилей тестирования", 822, ""},
    {"StoredQuestion", "Вопрос", 822, ""},
    {"Dir", "Каталог", 822, "[catDirectory]\n[catCreatable]\n"},
    {"kvArcTest", "Работа", 822, ""},
};

// These classes do have a CLASSINFO resource, but it yields no categories. That differs from a
// class whose resource is absent, which cannot be registered at all.
const char* const kWithoutMetadata[] = {
    "kvaltNoCorrectAnswer",
    "kvaltSetEvaluationModel",
    "kvaltSetTestAnswerContent",
    "kvaltSetWeight",
    "kvaltShuffle",
    "kvaltSingleChoice",
    "kvaltSpawnArrangeQuestion",
    "kvaltSpawnBindQuestion",
    "kvaltSpawnSequenceQuestion",
    "kvaltSpawnSimpleQuestion",
    "kvaltVars",
    "kvPascalScriptVM",
    "TestQuestionState",
    "SimpleQuestionState",
    "SequenceQuestionState",
    "BindQuestionState",
    "ArrangeQuestionState",
    "BasicTextPattern",
    "CompositeTextPattern",
    "RegExpProcessor",
    "RegExpTextPattern",
    "TestQuestionForm",
    "SimpleQuestionForm",
    "SequenceQuestionForm",
    "BindQuestionForm",
    "ArrangeQuestionForm",
};

// Both the expected text and the rendered text take their placeholder from here, so two bitmaps
// compare equal when their sizes do.
std::string Bitmap(size_t size) { return "<bitmap of " + std::to_string(size) + " bytes>"; }

// Stored name -> the descriptor rendered as Render() does.
std::map<std::string, std::string> ExpectedMetadata() {
  std::map<std::string, std::string> expected;
  // The properties are listed in the order the metadata must have, since the comparison is of
  // whole strings. The icon is expected to be 246 bytes for each question class.
  for (const QuestionRow& r : kQuestions)
    expected[r.name] = std::string("[catQuestion]\n") +
                       "DefaultEvaluationModelClass=" + r.defaultModel + "\n" +
                       "EvaluationModelClasses=" + r.models + "\n" +  //
                       "Priority=" + r.priority + "\n" +              //
                       "Title=" + r.title + "\n" +                    //
                       "TypeLabel=" + r.typeLabel + "\n" +            //
                       "ViewerClass=" + r.viewer + "\n" +             //
                       "EditorClass=" + r.editor + "\n" +             //
                       "Icon=" + Bitmap(246) + "\n";
  // Renders rows of one category. The row for evmLax, for instance, becomes
  // "[catEvaluationModel]", "Priority=2000" and its title line, and has no EditorClass line
  // because its editor is null.
  const auto titled = [&](std::span<const TitledRow> rows, const char* category) {
    for (const TitledRow& r : rows)
      expected[r.name] = std::string("[") + category + "]\nPriority=" + r.priority +
                         "\nTitle=" + r.title + "\n" +
                         (r.editor ? std::string("EditorClass=") + r.editor + "\n" : "");
  };
  titled(kEvaluationModels, "catEvaluationModel");
  titled(kModifiers, "catModifier");
  titled(kPredicates, "catQuestionPredicate");
  for (const VerifierRow& r : kVerifiers)
    expected[r.name] = std::string("[catQuestionPredicateVerifier]\nPredicateClass=") +
                       r.predicate + "\nQuestionClass=" + r.question + "\n";
  for (const StoredRow& r : kStoredDocuments)
    expected[r.name] = std::string("[catStoredObject]\nTitle=") + r.title +
                       "\nIcon16=" + Bitmap(r.iconSize) + "\n" + r.otherCategories;
  // An empty string stands for a descriptor without categories, but the name must still be in the
  // map, or the main test would report the class as missing from the tables.
  for (const char* name : kWithoutMetadata) expected[name] = "";
  return expected;
}

// The descriptor as UTF-8 text; a bitmap value is shown by its size once it is seen to be one.
std::string Render(const TClassDescriptor& descriptor) {
  std::string out;
  for (int c = 0; c < descriptor.CategoryCount(); ++c) {
    const TCategoryDescriptor& category = descriptor.Categories(c);
    out += "[" + Cp1251::ToUtf8(category.Name()) + "]\n";
    for (int p = 0; p < category.PropertyCount(); ++p) {
      const TPropertyDescriptor& property = category.Properties(p);
      // Bitmap files begin with the letters BM. None of the text values in the tables does, so the
      // prefix is enough to tell the two apart here, and raw image bytes stay out of the failure
      // messages.
      const AnsiString& value = property.Value();
      out += Cp1251::ToUtf8(property.Name()) + "=" +
             (value.starts_with("BM") ? Bitmap(value.size()) : Cp1251::ToUtf8(value)) + "\n";
    }
  }
  return out;
}

// Every class the program registers has the metadata it is to have, read through a registry
// from the embedded resources, and the program carries metadata for no other class.
TEST(ClassRegistryTest, EveryRegisteredClassHasItsMetadata) {
  const std::map<std::string, std::string> expected = ExpectedMetadata();
  // The tables hold 5 + 2 + 7 + 11 + 21 + 5 + 26 = 77 names. The map merges equal keys, so a name
  // entered in two tables would lower the second count and stop the test here.
  ASSERT_EQ(77u, std::size(kRegistrations));
  ASSERT_EQ(77u, expected.size());

  TClassRegistry registry;
  // Adding 1 to the pointer skips the leading T, so "TkvTest" is registered as "kvTest".
  // Registration by descriptor needs no C++ class, which lets this test cover the whole program
  // without linking its model.
  for (const char* declared : kRegistrations) registry.RegisterDescriptor(declared + 1);
  ASSERT_EQ(77, registry.Count());
  for (int i = 0; i < registry.Count(); ++i) {
    const TClassDescriptor& descriptor = registry.Descriptors(i);
    // Comparing by index also checks that the registry keeps registration order and the spelling
    // it was given.
    EXPECT_EQ(kRegistrations[i] + 1, descriptor.Name());
    const auto it = expected.find(descriptor.Name());
    // Stops the test at a name missing from the tables, because the next line would otherwise
    // dereference the end iterator.
    ASSERT_NE(expected.end(), it) << descriptor.Name() << " is not in the metadata tables";
    EXPECT_EQ(it->second, Render(descriptor)) << descriptor.Name();
  }

  // The loop above covers the registered classes. The two sets below cover the other direction: a
  // CLASSINFO resource for a class that nobody registers would appear in one set and not in the
  // other.
  std::set<std::string> embedded;
  for (const TResourceEntry& entry : EmbeddedResourceTable())
    if (entry.type == "CLASSINFO") embedded.insert(std::string(entry.name));
  std::set<std::string> registered;
  // The registered names are folded to upper case to match the resource table, whose names are
  // compared as they stand and so have to be upper case already.
  for (const char* declared : kRegistrations) registered.insert(Cp1251::UpperCase(declared + 1));
  EXPECT_EQ(registered, embedded);
}

// Lookups by name go through a hash of the case-folded name: every one of the program's 77 names
// is found in either letter case at its registration index, and a name one letter off is not.
TEST(ClassRegistryTest, EveryNameIsFoundInAnyLetterCase) {
  TClassRegistry registry;
  for (const char* declared : kRegistrations) registry.RegisterDescriptor(declared + 1);
  for (int i = 0; i < registry.Count(); ++i) {
    const AnsiString name = kRegistrations[i] + 1;
    SCOPED_TRACE(name);
    // The index, and not merely success, is checked, so a lookup that landed on another name would
    // be noticed.
    EXPECT_EQ(i, registry.IndexOf(Cp1251::UpperCase(name)));
    EXPECT_EQ(i, registry.IndexOf(Cp1251::LowerCase(name)));
    // Finding by name must lead to the very object that the index gives.
    EXPECT_EQ(&registry.Descriptors(i), registry.FindDescriptor(Cp1251::UpperCase(name)));
    AnsiString other = name;
    // Gives a name of the same length that differs in its last character: "kvTest" becomes
    // "kvTes7". The second miss below is one character longer, "kvTests", so neither a matching
    // start nor a matching length may be enough.
    other.back() = other.back() == '7' ? '8' : '7';
    EXPECT_EQ(-1, registry.IndexOf(other));
    EXPECT_EQ(-1, registry.IndexOf(name + "s"));
  }
}

TEST(ClassRegistryTest, EvaluationModelClassesListsTheModelNames) {
  TClassRegistry registry;
  for (const QuestionRow& r : kQuestions) {
    registry.RegisterDescriptor(r.name);
    // The reference points into the descriptor held by the registry; it is used up within this
    // pass of the loop, before the next class is registered.
    const AnsiString& list = registry.GetDescriptor(r.name)
                                 .GetCategory("catQuestion")
                                 .GetProperty("EvaluationModelClasses")
                                 .Value();
    std::vector<std::string> names;
    // For "evmDichotomic,evmLax" the first comma is at 13, giving the name at 0 to 12, and the
    // search goes on from 14. No further comma is found, so the length passed to substr is huge
    // and is cut at the end of the string, giving "evmLax".
    for (size_t from = 0;;) {
      const size_t comma = list.find(',', from);
      names.push_back(list.substr(from, comma - from));
      // The name is stored before this test, so the part after the last comma is kept, and a list
      // without commas would give one name.
      if (comma == AnsiString::npos) break;
      from = comma + 1;
    }
    EXPECT_EQ((std::vector<std::string>{"evmDichotomic", "evmLax"}), names) << r.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Registration and lookup.

TEST(ClassRegistryTest, RegistersClassesInOrderAndFindsThemWithoutRegardToCase) {
  TClassRegistry registry;
  // One call with a list and one with a single class must build a single sequence, with indexes
  // running on from 0 and 1 to 2.
  registry.RegisterClasses({&ClassOf<TTestQuestion>(), &ClassOf<TevmLax>()});
  registry.RegisterClass(ClassOf<TkvTest>());

  EXPECT_EQ(3, registry.Count());
  EXPECT_EQ("TestQuestion", registry.Descriptors(0).Name());
  EXPECT_EQ("evmLax", registry.Descriptors(1).Name());
  EXPECT_EQ("kvTest", registry.Descriptors(2).Name());
  EXPECT_EQ(1, registry.IndexOf("EVMLAX"));
  EXPECT_EQ(-1, registry.IndexOf("SimpleQuestion"));
  // Three classes occupy 0 to 2. An index outside that range is a failed internal check, whereas
  // an unknown name is an ordinary miss that gives -1 or null.
  EXPECT_THROW(registry.Descriptors(3), EAssertionFailed);
  EXPECT_THROW(registry.Descriptors(-1), EAssertionFailed);

  // GetClass returns the class object that was registered, not another one with the same name, so
  // addresses can be compared.
  EXPECT_EQ(&ClassOf<TTestQuestion>(), &registry.GetClass("testquestion"));
  EXPECT_EQ(&registry.Descriptors(0), registry.FindDescriptor("TESTQUESTION"));
  EXPECT_EQ(&registry.Descriptors(2), &registry.GetDescriptorOf(ClassOf<TkvTest>()));
  EXPECT_EQ(nullptr, registry.FindDescriptor("SimpleQuestion"));
  // The value comes from the embedded metadata: registering the class was enough to read it, with
  // no separate loading step.
  EXPECT_EQ("TestQuestionForm", registry.GetDescriptorOf(ClassOf<TTestQuestion>())
                                    .GetCategory("catQuestion")
                                    .GetProperty("ViewerClass")
                                    .Value());
}

TEST(ClassRegistryTest, RegistrationErrors) {
  TClassRegistry registry;
  registry.RegisterClass(ClassOf<TTestQuestion>());
  EXPECT_EQ("Class \"TestQuestion\" already registered.",
            ErrorOf([&] { registry.RegisterClass(ClassOf<TTestQuestion>()); }));
  // The clash is found without regard to case and across both ways of registering. The message
  // quotes the name as given in the refused call.
  EXPECT_EQ("Class \"TESTQUESTION\" already registered.",
            ErrorOf([&] { registry.RegisterDescriptor("TESTQUESTION"); }));
  // A class without metadata is not registered at all.
  EXPECT_EQ("Resource NoMetadata not found",
            ErrorOf([&] { registry.RegisterClass(ClassOf<TNoMetadata>()); }));
  // The failed registration must leave no trace, such as an item without a descriptor.
  EXPECT_EQ(-1, registry.IndexOf("NoMetadata"));
  // RegisterClasses stops at the failing class.
  EXPECT_EQ("Resource NoMetadata not found", ErrorOf([&] {
              // evmLax comes before the failing class and stays registered; kvTest comes after it
              // and is not reached. With TestQuestion from the start of the test, the count is
              // therefore 2.
              registry.RegisterClasses(
                  {&ClassOf<TevmLax>(), &ClassOf<TNoMetadata>(), &ClassOf<TkvTest>()});
            }));
  EXPECT_EQ(2, registry.Count());
  EXPECT_EQ(-1, registry.IndexOf("kvTest"));
  // FindDescriptor returns null for an unknown name; GetDescriptor throws instead.
  EXPECT_EQ("Class \"Nowhere\" not found.", ErrorOf([&] { registry.GetDescriptor("Nowhere"); }));
}

// Registry() is shared by the whole program; tests build their own and leave it alone.
TEST(ClassRegistryTest, PrivateRegistriesAreIndependent) {
  TClassRegistry first;
  TClassRegistry second;
  first.RegisterClasses({&ClassOf<TTestQuestion>(), &ClassOf<TevmLax>()});
  second.RegisterClass(ClassOf<TTestQuestion>());
  // What one registry holds must not show up in another. Even for a class registered in both, each
  // registry has a descriptor object of its own, which the next line checks.
  EXPECT_EQ(-1, second.IndexOf("evmLax"));
  EXPECT_NE(&first.GetDescriptor("TestQuestion"), &second.GetDescriptor("TestQuestion"));
}

TEST(ClassRegistryTest, ListsDescriptorsWithACategoryInRegistrationOrder) {
  TClassRegistry registry;
  for (const char* name : {"SimpleQuestion", "evmLax", "Dir", "TestQuestion", "kvTest"})
    registry.RegisterDescriptor(name);
  // The list starts with an entry already in it, to show that ListWithCategory appends and does
  // not clear. The pointer is taken after the last registration.
  const TClassDescriptor* earlier = &registry.GetDescriptor("evmLax");
  std::vector<const TClassDescriptor*> list{earlier};
  // The category name is matched without regard to case. This call adds Dir and kvTest, the next
  // adds SimpleQuestion and TestQuestion, and the unknown category adds nothing. Within a call the
  // order is that of registration; between calls it is that of the calls.
  registry.ListWithCategory("CATCREATABLE", list);
  registry.ListWithCategory("catQuestion", list);
  registry.ListWithCategory("catNone", list);
  std::vector<std::string> names;
  for (const TClassDescriptor* d : list) names.push_back(d->Name());
  EXPECT_EQ((std::vector<std::string>{"evmLax", "Dir", "kvTest", "SimpleQuestion", "TestQuestion"}),
            names);
}

// ---------------------------------------------------------------------------------------------
// Classes by name, and the provider of classes registered by descriptor only.

class TScriptedProvider : public TClassProvider {
 public:
  // Has to be set before the registry asks for a class, since calling an empty std::function
  // throws. It may return null to mean that the class cannot be supplied.
  std::function<const TClass*(std::string_view)> answer;
  // The names asked for, in order and as the registry passed them. Tests use it to count calls as
  // well as to see the spelling.
  std::vector<std::string> asked;
  const TClass* ProvideClass(std::string_view name) override {
    // Recorded before the answer is produced, so a request that ends in null is logged too.
    asked.emplace_back(name);
    return answer(name);
  }
};

TEST(ClassRegistryTest, GetClassErrors) {
  TClassRegistry registry;
  TScriptedProvider nothing;
  nothing.answer = [](std::string_view) { return nullptr; };
  registry.RegisterDescriptor("kvTest");
  registry.RegisterDescriptor("Dir", &nothing);
  // Three different failures: the name is not registered, it is registered without a class or a
  // provider, and its provider returned null. The messages repeat the spelling of the request, not
  // the registered one.
  EXPECT_EQ("Can't find class \"Nowhere\".", ErrorOf([&] { registry.GetClass("Nowhere"); }));
  EXPECT_EQ("No provider for class \"KVTEST\".", ErrorOf([&] { registry.GetClass("KVTEST"); }));
  EXPECT_EQ("Can't load class \"dir\".", ErrorOf([&] { registry.GetClass("dir"); }));
  // The provider was asked once, for its own item, and received the requested spelling "dir"
  // although the item was registered as "Dir".
  EXPECT_EQ((std::vector<std::string>{"dir"}), nothing.asked);
}

TEST(ClassRegistryTest, DescriptorOnlyItemsGetTheirClassLater) {
  TClassRegistry registry;
  TScriptedProvider supplies;
  supplies.answer = [](std::string_view) { return &ClassOf<TTestQuestion>(); };
  registry.RegisterDescriptor("TestQuestion", &supplies);
  // The first request goes to the provider and its answer is stored with the item. The second, in
  // another letter case, is served from there, so the provider's log keeps one entry.
  EXPECT_EQ(&ClassOf<TTestQuestion>(), &registry.GetClass("TestQuestion"));
  EXPECT_EQ(&ClassOf<TTestQuestion>(), &registry.GetClass("testquestion"));
  EXPECT_EQ(1u, supplies.asked.size()) << "a supplied class is kept";

  // Registering the class itself completes the item, once.
  registry.RegisterDescriptor("kvTest");
  // The item exists already, but it has no class yet, so this is accepted and fills it in. The
  // count stays at 2, for TestQuestion and kvTest, which shows that no second item was made.
  registry.RegisterClass(ClassOf<TkvTest>());
  EXPECT_EQ(&ClassOf<TkvTest>(), &registry.GetClass("kvTest"));
  EXPECT_EQ(2, registry.Count());
  // Now that the item has its class, registering the same class again is refused like any other
  // duplicate.
  EXPECT_EQ("Class \"kvTest\" already registered.",
            ErrorOf([&] { registry.RegisterClass(ClassOf<TkvTest>()); }));
}

// A provider that loads code registers the classes it brings; it is called without the
// registry's lock, so this neither deadlocks nor fails.
TEST(ClassRegistryTest, ProviderMayRegisterTheClassItself) {
  TClassRegistry registry;
  TScriptedProvider loader;
  loader.answer = [&](std::string_view) -> const TClass* {
    // This runs inside GetClass and calls back into the same registry, which would deadlock if an
    // ordinary lock were held during the call.
    registry.RegisterClass(ClassOf<TSimpleQuestion>());
    // The registration completes the waiting item and adds none, so the count is still 1.
    EXPECT_EQ(1, registry.Count());
    // Null does not mean failure here. After the call GetClass has to look at the item again and
    // return the class that was registered meanwhile; if it relied on the answer alone, the
    // expectation below would end in "Can't load class".
    return nullptr;
  };
  registry.RegisterDescriptor("SimpleQuestion", &loader);
  EXPECT_EQ(&ClassOf<TSimpleQuestion>(), &registry.GetClass("SimpleQuestion"));
}

}  // namespace
}  // namespace kv
