// The script step of the pre-flight check.
#include <map>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "PreflightSteps.h"
#include "QuestionParts.h"
#include "model/ModifierList.h"
#include "model/Question.h"
#include "model/kvPascalScriptVM.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "model/kvVar.h"
#include "model/kvVarList.h"
#include "model/kvmodScript.h"
#include "persist/Cp1251.h"

namespace kv {

namespace {

// What the trial runs of one script showed.
struct TScriptTrial {
  // Set when compiling or any run threw; `values` may then hold only the names seen in the runs
  // before the failure.
  bool failed = false;
  // Upper-case name -> the values seen, as the placeholders would show them.
  std::map<AnsiString, std::vector<const TkvVar*>> values;
  // Owns the variables that `values` points to, so the lists must live as long as the trial.
  // Moving a list's unique_ptr in here leaves the variables where they are.
  std::vector<std::unique_ptr<TkvVarList>> runs;
  std::vector<AnsiString> order;  // names as declared, first run
};

// Needs at least one value, because the first one decides between the text form and the numeric
// form. Integers 3, 7 and 5 give "3 .. 7 (integer)".
std::string Range(const std::vector<const TkvVar*>& values) {
  const TkvVar& first = *values.front();
  if (first.VarType() == TkvVar::kString) {
    std::set<AnsiString> distinct;
    for (const TkvVar* v : values) distinct.insert(v->AsText());
    return fmt::format("{} different text(s), such as \"{}\"", distinct.size(),
                       Cp1251::ToUtf8(first.AsText()));
  }
  // Pointers to the extreme variables are kept, not numbers, so that the bounds are printed
  // through AsText like the values themselves.
  const TkvVar* low = &first;
  const TkvVar* high = &first;
  auto number = [](const TkvVar& v) {
    return v.VarType() == TkvVar::kInt64 ? static_cast<double>(v.Int64Value()) : v.DoubleValue();
  };
  for (const TkvVar* v : values) {
    if (number(*v) < number(*low)) low = v;
    if (number(*v) > number(*high)) high = v;
  }
  return fmt::format("{} .. {} ({})", Cp1251::ToUtf8(low->AsText()), Cp1251::ToUtf8(high->AsText()),
                     first.VarType() == TkvVar::kInt64 ? "integer" : "real");
}

// Trial runs each script once and remembers the outcome; CheckQuestion combines the outcomes of
// all scripts that apply to a question and compares the names they set with the placeholders in
// its texts. Run visits the questions first, so a script shared by several questions is reported
// at the position of the first one that reaches it.
class TScriptChecker {
 public:
  TScriptChecker(TPreflightSubject& subject, TPreflightReport& report)
      : subject_(subject), report_(report) {}

  void Run() {
    TkvSection& root = subject_.test.Section();
    for (int i = 0; i < root.FlatQuestionCount(); ++i) CheckQuestion(root.FlatQuestions(i));
    // Scripts of sections without questions and of the profile are still compiled and run.
    std::vector<TkvSection*> sections;
    // Scripts already reached through a question come back from the cache without a second
    // finding; only the remaining ones are run here, with an empty position.
    root.CollectSections(sections, true);
    for (TkvSection* section : sections)
      for (const TkvmodScript* script : ScriptsOf(section->Modifiers()))
        Trial(*script, "", SectionWhere(*section));
    for (const TkvmodScript* script : ScriptsOf(subject_.profile.ModifierList()))
      Trial(*script, "", "the script of the profile");
  }

 private:
  // The pointers are borrowed from the list and serve as cache keys in `trials_`, so the modifier
  // lists must not change while the checker is at work.
  static std::vector<const TkvmodScript*> ScriptsOf(const TkvModifierList& list) {
    std::vector<const TkvmodScript*> scripts;
    for (int i = 0; i < list.Count(); ++i)
      if (const auto* s = dynamic_cast<const TkvmodScript*>(&list.Items(i))) scripts.push_back(s);
    return scripts;
  }

  static std::string SectionWhere(const TkvSection& section) {
    if (!section.Parent()) return "the script of the test";
    return "the script of section \"" + Cp1251::ToUtf8(TkvSection::DisplayName(section.Name())) +
           "\"";
  }

  const TScriptTrial& Trial(const TkvmodScript& script, const std::string& position,
                            const std::string& where) {
    // A known script returns before anything is reported, which keeps its error or note to one per
    // check however many questions share it.
    const auto known = trials_.find(&script);
    if (known != trials_.end()) return known->second;
    // The entry is made before compiling, so a failed script is remembered too. References to map
    // elements stay valid when later scripts are added, which makes returning one sound.
    TScriptTrial& trial = trials_[&script];
    try {
      const std::unique_ptr<TkvCompiledScript> compiled = engine_.Compile(script.Script());
      for (int run = 0; run < kScriptTrialRuns; ++run) {
        // Each run starts with an empty list, so no variable carries over from the run before.
        auto vars = std::make_unique<TkvVarList>();
        engine_.Run(*compiled, *vars);
        for (int v = 0; v < vars->Count(); ++v) {
          const TkvVar& var = vars->Items(v);
          auto& seen = trial.values[Cp1251::UpperCase(var.Name())];
          // An empty list of values means the name is new, so it enters `order` once, in the
          // spelling first met. A variable that first appears in a later run is added then.
          if (seen.empty()) trial.order.push_back(var.Name());
          seen.push_back(&var);
        }
        trial.runs.push_back(std::move(vars));
      }
    } catch (const std::exception& e) {
      trial.failed = true;
      report_.Add(TFindingLevel::Error, position, where, e.what());
      return trial;
    }
    std::string ranges;
    // Each entry begins with a line break, so the note reads "the variables take" followed by one
    // line per variable.
    for (const AnsiString& name : trial.order)
      ranges += fmt::format("\n{} = {}", Cp1251::ToUtf8(name),
                            Range(trial.values[Cp1251::UpperCase(name)]));
    report_.Add(TFindingLevel::Note, position, where,
                fmt::format("{} runs; {}", kScriptTrialRuns,
                            ranges.empty() ? "the script sets no variable"
                                           : "the variables take" + ranges));
    return trial;
  }

  void CheckQuestion(TQuestion& question) {
    const std::string position = subject_.PositionOf(question);
    const std::string where = DescribeQuestion(question);
    // Upper-case names set by any script that applies to the question, in any of its trial runs.
    std::set<AnsiString> filled;
    bool failed = false;
    auto take = [&](const TkvModifierList& list, const std::string& scriptWhere) {
      for (const TkvmodScript* script : ScriptsOf(list)) {
        const TScriptTrial& trial = Trial(*script, position, scriptWhere);
        failed = failed || trial.failed;
        for (const auto& [name, values] : trial.values) filled.insert(name);
      }
    };
    take(question.Modifiers(), "the script of " + where);
    // Climbs from the owning section to the root, so scripts of all enclosing sections count as
    // filling the question's placeholders.
    for (const TkvSection* s = question.OwnerSection(); s; s = s->Parent())
      take(s->Modifiers(), SectionWhere(*s));
    take(subject_.profile.ModifierList(), "the script of the profile");
    // A failed script may not have shown all its variables, and warnings based on an incomplete
    // set would be misleading; the script's own error is already in the report.
    if (failed) return;
    std::set<AnsiString> reported;
    for (const AnsiString& text : QuestionTexts(question))
      for (const AnsiString& name : PlaceholdersIn(text)) {
        const AnsiString key = Cp1251::UpperCase(name);
        // Names are compared in upper case: $(a) and $(A) in one question give a single warning,
        // spelled as the first of them.
        if (filled.count(key) || !reported.insert(key).second) continue;
        report_.Add(TFindingLevel::Warning, position, where,
                    fmt::format("no script variable fills the placeholder $({}); the student "
                                "would see it as it is",
                                Cp1251::ToUtf8(name)));
      }
  }

  TPreflightSubject& subject_;
  TPreflightReport& report_;
  const TkvPascalScriptVM engine_;
  // Keyed by the script's address, so two scripts with the same text are still tried separately.
  std::map<const TkvmodScript*, TScriptTrial> trials_;
};

}  // namespace

// The checker lives for this one call, and the remembered trials go with it.
void CheckScripts(TPreflightSubject& subject, TPreflightReport& report) {
  TScriptChecker(subject, report).Run();
}

}  // namespace kv
