// TQuestionForm::CreateFor: the view of a question comes from its class's ViewerClass metadata
// through the class registry, and every way that can go wrong ends in the error a host reports.
#include <map>
#include <string>

#include <QTest>

#include "persist/Resources.h"
#include "support/ErrorCapture.h"
#include "support/UiTestMain.h"
#include "views/SimpleQuestionForm.h"
#include "views/TestQuestionForm.h"
#include "views/ViewTestUtil.h"

namespace kv::test {

namespace {

// Metadata texts handed in by a test (names upper-case, as the registry asks for them without
// regard to case).
class TFakeMetadata : public TResourceSource {
 public:
  TFakeMetadata& Add(std::string_view name, std::string text) {
    texts_[Cp1251::UpperCase(name)] = std::move(text);
    return *this;
  }
  std::optional<std::string_view> Find(std::string_view type,
                                       std::string_view name) const override {
    if (!Cp1251::SameText(type, "CLASSINFO")) return std::nullopt;
    const auto it = texts_.find(Cp1251::UpperCase(name));
    if (it == texts_.end()) return std::nullopt;
    return std::string_view(it->second);
  }

 private:
  std::map<std::string, std::string> texts_;
};

std::string ViewerMetadata(const QString& viewerClass) {
  return "[catQuestion]\r\nViewerClass=" + viewerClass.toStdString() + "\r\n";
}

}  // namespace

class QuestionFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { EnsureViewClassesRegistered(); }

  void createForMakesTheViewOfTheQuestionClass() {
    const auto choice = MakeTestQuestion("Вопрос", {"Да", "Нет"}, true);
    const auto input = MakeSimpleQuestion("Вопрос");

    const std::unique_ptr<TQuestionForm> choiceView = TQuestionForm::CreateFor(*choice);
    QVERIFY(dynamic_cast<TTestQuestionForm*>(choiceView.get()) != nullptr);
    QCOMPARE(&choiceView->Question(), choice.get());
    QVERIFY(!choiceView->ReadOnly());
    QVERIFY(choiceView->parent() == nullptr);

    const std::unique_ptr<TQuestionForm> inputView = TQuestionForm::CreateFor(*input);
    QVERIFY(dynamic_cast<TSimpleQuestionForm*>(inputView.get()) != nullptr);
    QCOMPARE(&inputView->Question(), input.get());
  }

  // Each row gives the multiple-choice and the text-input question classes a ViewerClass of its
  // own in a registry of the test, which also knows the multiple-choice view.
  void createForFails_data() {
    QTest::addColumn<bool>("textInput");
    QTest::addColumn<QString>("viewerClass");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("internal");  // an internal error: the message begins with `error`
    QTest::newRow("no class of that name")
        << false << QStringLiteral("NoSuchForm")
        << QStringLiteral("Can't find class \"NoSuchForm\".") << false;
    QTest::newRow("the name of a question class")
        << false << QStringLiteral("SimpleQuestion")
        << QStringLiteral("Can't convert class \"SimpleQuestion\" to \"QuestionForm\".") << false;
    QTest::newRow("a view of another question class")
        << true << QStringLiteral("TestQuestionForm") << QStringLiteral("Assertion failure")
        << true;
  }
  void createForFails() {
    QFETCH(bool, textInput);
    QFETCH(QString, viewerClass);
    QFETCH(QString, error);
    QFETCH(bool, internal);
    TFakeMetadata metadata;
    metadata.Add("TestQuestion", ViewerMetadata(viewerClass))
        .Add("SimpleQuestion", ViewerMetadata(viewerClass))
        .Add("TestQuestionForm", "");
    TClassRegistry registry(metadata);
    registry.RegisterClasses({&ClassOf<TTestQuestion>(), &ClassOf<TSimpleQuestion>()});
    RegisterViewClass<TTestQuestionForm>(registry);

    const std::unique_ptr<TQuestion> question =
        textInput ? std::unique_ptr<TQuestion>(MakeSimpleQuestion("Текст"))
                  : std::unique_ptr<TQuestion>(MakeTestQuestion("Текст", {"Да"}, true));
    const QString message = QString::fromStdString(
        testutil::ErrorOf([&] { TQuestionForm::CreateFor(*question, registry); }));
    if (internal)
      QVERIFY2(message.startsWith(error), qPrintable(message));
    else
      QCOMPARE(message, error);
  }
};

KV_UI_TEST(QuestionFormTest);

}  // namespace kv::test

#include "QuestionFormTest.moc"
