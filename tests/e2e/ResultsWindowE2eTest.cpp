// End-to-end runs that read the results window of the real kvplayer as assistive technology
// reads it: the player runs under a virtual display with a session bus of its own and Qt's
// accessibility bridge on, and accessible_tree.py lists what the window shows over AT-SPI.
// The student takes the test with the keyboard alone, moves through the three pages of the
// results window with Tab and the arrow keys, and closes it with its close button. The runs
// write screenshots of the three pages into build/screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "E2eQuestions.h"
#include "PlayerRunTest.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "support/ProgramClasses.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Two sections. "Арифметика": 2 + 2 (right: option 2) and the even numbers, weight 2 (right:
// options 1 and 3); "География": the capital, typed ("Москва"), and the longest river (right:
// option 1). Total weight 5.
std::string TwoSectionsTest() {
  testutil::EnsureProgramClassesRegistered();
  TkvTest test;
  auto arithmetic = std::make_unique<TkvSection>();
  arithmetic->SetName(Text("Арифметика"));
  arithmetic->AddQuestion(Choice("Сколько будет 2 + 2?", {"3", "4", "5"}, {1}));
  arithmetic->AddQuestion(Choice("Какие из чисел чётные?", {"2", "3", "4", "5"}, {0, 2}, 2));
  auto geography = std::make_unique<TkvSection>();
  geography->SetName(Text("География"));
  geography->AddQuestion(Typed("Назовите столицу России.", "Москва"));
  geography->AddQuestion(
      Choice("Какая река самая длинная в Европе?", {"Волга", "Дунай", "Рейн"}, {0}));
  test.Section().AddSection(std::move(arithmetic));
  test.Section().AddSection(std::move(geography));
  return testutil::RecordOf(test, true);
}

// Every result the window can show but the mark, or (`everything` false) the share right alone.
std::string Profile(bool everything) {
  TkvTestProfile profile;
  TkvWorkConfiguration& configuration = profile.Configuration();
  configuration.EditableAnswers = true;
  configuration.WeightsAvailable = true;
  configuration.InstantQuestionResults = true;
  configuration.InstantOverallPercent = true;
  configuration.ClientBrowsableQuestions = true;
  TkvStudentResultPolicy& policy = profile.ResultPolicy();
  policy.ResultsAvailable = true;
  policy.TotalPartRightAvailable = true;
  policy.TotalWeightRightAvailable = everything;
  policy.QuestionResultsAvailable = everything;
  policy.QuestionPartRightAvailable = everything;
  policy.QuestionWeightAvailable = everything;
  policy.QuestionRightAnswerAvailable = everything;
  policy.SectionResultsAvailable = everything;
  policy.SectionPartRightAvailable = everything;
  policy.SectionWeightRightAvailable = everything;
  policy.SectionQuestionCountAvailable = everything;
  policy.SectionQuestionsAvailable = everything;
  return testutil::RecordOf(profile, true);
}

// Today as the results window writes a date: "31 декабря 2026 г.".
std::string TodayInRussian() {
  static const char* const kMonths[] = {"января",   "февраля", "марта",  "апреля",
                                        "мая",      "июня",    "июля",   "августа",
                                        "сентября", "октября", "ноября", "декабря"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] + " " +
         std::to_string(local.tm_year + 1900) + " г.";
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}

// One object of the accessibility tree as accessible_tree.py lists it.
struct TAccessible {
  int depth = 0;
  std::string role;
  std::string name;
  std::string text;
  std::vector<std::string> states;
  bool Has(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
  }
};

// The objects of the player's windows in the tree's order. Most questions are asked of what is
// showing; Qt does not keep the showing state of a table's cells and headers, which are taken
// as they are.
class TAccessibleTree {
 public:
  explicit TAccessibleTree(const std::string& listing) {
    for (const std::string& line : Lines(listing)) {
      const std::vector<std::string> f = Split(line, '\t');
      if (f.size() != 5) continue;
      TAccessible node{std::atoi(f[0].c_str()), f[1], f[2], f[3], Split(f[4], ',')};
      if (node.role == "table cell" || node.role == "table column header") table_.push_back(node);
      if (node.Has("showing")) nodes_.push_back(node);
    }
  }

  // Whether a window (a child of the application) with this title shows.
  bool HasWindow(const std::string& title) const {
    return std::any_of(nodes_.begin(), nodes_.end(),
                       [&](const TAccessible& n) { return n.depth == 1 && n.name == title; });
  }
  // The text of the field named after its caption; nothing when no such field is shown.
  std::optional<std::string> Field(const std::string& caption) const {
    for (const TAccessible& n : nodes_)
      if (n.role == "text" && n.name == caption) return n.text;
    return std::nullopt;
  }
  // The label shown right after the label `title`: the value of a title and value pair.
  std::optional<std::string> LabelAfter(const std::string& title) const {
    for (size_t i = 0; i + 1 < nodes_.size(); ++i)
      if (nodes_[i].role == "label" && nodes_[i].name == title && nodes_[i + 1].role == "label")
        return nodes_[i + 1].name;
    return std::nullopt;
  }
  bool HasLabel(const std::string& name) const {
    const std::vector<std::string> labels = Names("label");
    return std::find(labels.begin(), labels.end(), name) != labels.end();
  }
  std::vector<std::string> Names(const std::string& role) const {
    std::vector<std::string> names;
    for (const TAccessible& n : nodes_)
      if (n.role == role) names.push_back(n.name);
    return names;
  }
  // The names of the table's objects with `role`, shown or not.
  std::vector<std::string> Table(const std::string& role) const {
    std::vector<std::string> names;
    for (const TAccessible& n : table_)
      if (n.role == role) names.push_back(n.name);
    return names;
  }
  // The current page tab: Qt marks it focused (and not selected), whether or not the tabs have
  // the keyboard.
  std::string CurrentTab() const {
    for (const TAccessible& n : nodes_)
      if (n.role == "page tab" && (n.Has("focused") || n.Has("selected"))) return n.name;
    return {};
  }
  // Whether a control with `role` (and `name`, when given) has the keyboard. Qt marks the
  // control's containers focused too.
  bool HasFocus(const std::string& role, const std::string& name = {}) const {
    return std::any_of(nodes_.begin(), nodes_.end(), [&](const TAccessible& n) {
      return n.Has("focused") && n.role == role && (name.empty() || n.name == name);
    });
  }

 private:
  std::vector<TAccessible> nodes_;
  std::vector<TAccessible> table_;
};

class ResultsWindowE2eTest : public PlayerRunTest {
 protected:
  void SetUp() override {
    PlayerRunTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::optional<std::string> bus = FindProgram("dbus-daemon");
    if (!bus) GTEST_SKIP() << "dbus-daemon is not installed: the results window is not read.";
    if (!fs::exists("/usr/libexec/at-spi-bus-launcher"))
      GTEST_SKIP() << "at-spi2-core is not installed: the results window is not read.";
    const CommandResult bindings = RunCommand({kPython, kReader, "--check"}, {}, root_ / "scratch");
    if (bindings.code != 0)
      GTEST_SKIP() << "python3 with python3-gi and gir1.2-atspi-2.0 is not installed.";
    // A session bus of its own, on which the accessibility bus is started on demand.
    const fs::path address = root_ / "scratch" / "bus-address";
    bus_ = Spawn({*bus, "--session", "--nofork", "--print-address=1"}, Environment(),
                 address.string());
    ASSERT_GT(bus_, 0);
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline && Lines(ReadFile(address)).empty())
      std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(Lines(ReadFile(address)).empty()) << "the session bus did not start";
    bus_address_ = Lines(ReadFile(address)).front();
  }
  void TearDown() override {
    KillPlayer();  // the player goes before its bus
    if (bus_ > 0) {
      kill(bus_, SIGTERM);
      WaitUntil(bus_, Clock::now() + 5s);
    }
    PlayerRunTest::TearDown();
  }

  std::vector<std::string> PlayerEnvironment() const {
    std::vector<std::string> environment = Environment();
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_address_);
    environment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    return environment;
  }

  void Start(const std::string& test, const std::string& profile) {
    const fs::path player = WritePlayerFile(Text(kTitle), test, profile);
    ASSERT_NO_FATAL_FAILURE(Launch({player.string()}, PlayerEnvironment()));
    WaitForTestingWindow();
  }

  // The right answers to the first three questions, a wrong one to the fourth, F4 and the
  // confirmation; then the results window. 4 of 5 right: 80 %.
  void TakeTheTestAndFinish() {
    AnswerUpToTheCapital();
    ASSERT_NO_FATAL_FAILURE(AnswerTheRiverAndFinish());
  }
  // The first two questions answered right, the capital typed but not yet answered.
  void AnswerUpToTheCapital() {
    Keys({"2", "Return", "1", "3", "Return"});
    Type("Москва");
  }
  // The capital answered, the river wrong; then the results window.
  void AnswerTheRiverAndFinish() {
    Keys({"Return", "2", "Return"});
    ASSERT_NO_FATAL_FAILURE(FinishWithConfirmation());
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline && results_.empty()) {
      for (const std::string& id : PlayerWindows())
        if (id != window_ && id != confirmation_) results_ = id;
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(results_.empty()) << "the results window did not appear";
  }

  using TReady = std::function<bool(const TAccessibleTree&)>;

  // The accessibility tree once it shows the window titled `title`, read again until `ready`
  // holds (the bridge reports changes with a delay); the last reading when it never does.
  TAccessibleTree ReadWindow(const std::string& title, const TReady& ready) {
    const auto deadline = Clock::now() + 15s;
    for (;;) {
      const CommandResult listing = RunCommand({kPython, kReader, std::to_string(pid_)},
                                               PlayerEnvironment(), root_ / "scratch");
      TAccessibleTree tree(listing.out);
      if ((tree.HasWindow(title) && ready(tree)) || Clock::now() >= deadline) return tree;
      std::this_thread::sleep_for(200ms);
    }
  }
  // The same for the results window.
  TAccessibleTree Read(const TReady& ready = [](const TAccessibleTree&) { return true; }) {
    return ReadWindow(kResultsTitle, ready);
  }

  // Tab until the control with `role` (and `name`) has the keyboard, at most a lap of the
  // window's controls.
  void TabTo(const std::string& role, const std::string& name = {}) {
    for (int i = 0; i < 20; ++i) {
      if (Read().HasFocus(role, name)) return;
      KeysTo(results_, {"Tab"});
    }
    FAIL() << "Tab never reached the " << role << " " << name;
  }

  // Tab to the close button and press it; the exit code once the player has ended.
  std::optional<int> CloseWithTheCloseButton() {
    TabTo("push button", "Закрыть");
    KeysTo(results_, {"Return"});
    return ExitCodeOnItsOwn();
  }

  static constexpr const char* kPython = "/usr/bin/python3";
  static constexpr const char* kReader = KV_E2E_SOURCE_DIR "/accessible_tree.py";
  static constexpr const char* kTitle = "Проверка";
  static constexpr const char* kResultsTitle = "Результаты тестирования";
  pid_t bus_ = -1;
  std::string bus_address_;
  std::string results_;
};

// 4 of the 5 points: the summary, the first and the last question on the questions page, the
// two sections' rows; then the close button, and the exit code carries the 80 %.
TEST_F(ResultsWindowE2eTest, TheResultsWindowShowsTheResultOfTheAnswersGiven) {
  Start(TwoSectionsTest(), Profile(true));
  // On the way, the testing window is read too: the options by their texts, the answer field by
  // its caption with what was typed.
  const TAccessibleTree options =
      ReadWindow(kTitle, [](const auto& t) { return !t.Names("radio button").empty(); });
  EXPECT_EQ((std::vector<std::string>{"3", "4", "5"}), options.Names("radio button"));
  AnswerUpToTheCapital();
  const TAccessibleTree capital =
      ReadWindow(kTitle, [](const auto& t) { return t.Field("Ответ:") == "Москва"; });
  EXPECT_EQ("Москва", capital.Field("Ответ:"));
  ASSERT_NO_FATAL_FAILURE(AnswerTheRiverAndFinish());

  const TAccessibleTree summary = Read([](const auto& t) { return t.Field("Итог:").has_value(); });
  EXPECT_EQ((std::vector<std::string>{"Общий итог", "Вопросы", "Разделы"}),
            summary.Names("page tab"));
  EXPECT_EQ("Общий итог", summary.CurrentTab());
  EXPECT_EQ("Проверка", summary.Field("Тест:"));
  EXPECT_EQ(TodayInRussian(), summary.Field("Дата:"));
  EXPECT_EQ("80%", summary.Field("Итог:"));
  EXPECT_EQ("4", summary.Field("Предложено вопросов:"));
  EXPECT_EQ("4 из 5", summary.Field("Набрано баллов:"));
  EXPECT_EQ(std::nullopt, summary.Field("Оценка:"));  // the test has no mark scale
  Screenshot("results-summary");

  TabTo("page tab list");
  KeysTo(results_, {"Right"});
  const TAccessibleTree first = Read([](const auto& t) {
    return t.CurrentTab() == "Вопросы" && t.LabelAfter("Раздел:").has_value();
  });
  EXPECT_TRUE(first.HasLabel("Вопрос 1 из 4"));
  EXPECT_EQ("100%", first.LabelAfter("Оценка ответа:"));
  EXPECT_EQ("1.00", first.LabelAfter("Набранные баллы:"));
  EXPECT_EQ("1", first.LabelAfter("Вес вопроса:"));
  EXPECT_EQ("Арифметика", first.LabelAfter("Раздел:"));
  KeysTo(results_, {"F3", "F3", "F3"});
  const TAccessibleTree last = Read([](const auto& t) { return t.HasLabel("Вопрос 4 из 4"); });
  EXPECT_EQ("0%", last.LabelAfter("Оценка ответа:"));
  EXPECT_EQ("0.00", last.LabelAfter("Набранные баллы:"));
  EXPECT_EQ("География", last.LabelAfter("Раздел:"));
  Screenshot("results-questions");

  TabTo("page tab list");
  KeysTo(results_, {"Right"});
  const TAccessibleTree sections = Read(
      [](const auto& t) { return t.CurrentTab() == "Разделы" && !t.Names("table cell").empty(); });
  EXPECT_EQ((std::vector<std::string>{"Название раздела", "Итог, %", "Набрано баллов",
                                      "Всего баллов", "Всего вопросов"}),
            sections.Table("table column header"));
  EXPECT_EQ((std::vector<std::string>{"Арифметика", "100", "3.00", "3", "2",  //
                                      "География", "50", "1.00", "2", "2"}),
            sections.Table("table cell"));
  Screenshot("results-sections");

  EXPECT_EQ(std::optional<int>(90), CloseWithTheCloseButton());
}

// A policy that gives the share right and nothing else: no points row, no other pages.
TEST_F(ResultsWindowE2eTest, WhatThePolicyWithholdsIsNotShown) {
  Start(TwoSectionsTest(), Profile(false));
  TakeTheTestAndFinish();
  const TAccessibleTree summary = Read([](const auto& t) { return t.Field("Итог:").has_value(); });
  EXPECT_EQ("80%", summary.Field("Итог:"));
  EXPECT_EQ(std::nullopt, summary.Field("Набрано баллов:"));
  EXPECT_EQ(std::vector<std::string>{"Общий итог"}, summary.Names("page tab"));
  EXPECT_EQ(std::optional<int>(90), CloseWithTheCloseButton());
}

}  // namespace
}  // namespace kv
