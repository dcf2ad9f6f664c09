// The results window's resource strings beside every other library's: no number is used twice,
// and every text has a Windows-1251 form.
#include <map>
#include <string_view>
#include <utility>

#include <QTest>

#include "model/ModelStrings.h"
#include "persist/Cp1251.h"
#include "persist/PersistStrings.h"
#include "questions/QuestionStrings.h"
#include "session/SessionStrings.h"
#include "support/UiTestMain.h"
#include "windows/SessionResultStrings.h"

namespace kv::test {

// Gathers the resource numbers of four other libraries in one map, then walks the results window's
// own table against it. A number found in the map fails the test with the name of its owner, and a
// free one goes on to the check of its text.
class SessionResultStringsTest : public QObject {
  Q_OBJECT

 private slots:
  void numbersAreFreeAndTextsFitTheCodePage() {
    const std::pair<std::string_view, TResStringTable> others[] = {
        {"kv_persist", PersistStr::kTable},
        {"kv_model", ModelStr::kTable},
        {"kv_questions", QuestionStr::kTable},
        {"kv_session", SessionStr::kTable},
    };
    std::map<int, std::string_view> taken;
    // emplace keeps the first entry for a number, so one shared by two of these tables stays under
    // the earlier library.
    for (const auto& [library, table] : others)
      for (const TResString* string : table) taken.emplace(string->Id(), library);
    for (const TResString* string : SessionResultStr::kTable) {
      const auto owner = taken.find(string->Id());
      if (owner != taken.end())
        QFAIL(qPrintable(QStringLiteral("%1 is also declared by %2")
                             .arg(string->Id())
                             .arg(QLatin1String(owner->second.data(),
                                                static_cast<qsizetype>(owner->second.size())))));
      // A character missing from Windows-1251 could not survive the trip there and back.
      QCOMPARE(Cp1251::ToUtf8(ResStrAnsi(*string)), std::string(string->Text()));
    }
  }
};

KV_UI_TEST(SessionResultStringsTest);

}  // namespace kv::test

#include "SessionResultStringsTest.moc"
