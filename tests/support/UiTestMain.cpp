#include "support/UiTestMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include "ui/Application.h"

namespace kv::test {

namespace {

std::map<std::string, std::function<std::unique_ptr<QObject>()>>& Registry() {
  static std::map<std::string, std::function<std::unique_ptr<QObject>()>> registry;
  return registry;
}

}  // namespace

int RegisterUiTest(const char* name, std::function<std::unique_ptr<QObject>()> factory) {
  Registry()[name] = std::move(factory);
  return 0;
}

}  // namespace kv::test

int main(int argc, char** argv) {
  // Widget tests never need a display; a caller may still choose another platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int app_argc = 1;
  kv::TApplication application(app_argc, argv);

  auto& registry = kv::test::Registry();
  std::vector<char*> test_args{argv[0]};
  std::vector<std::string> selected;
  if (argc > 1 && std::strncmp(argv[1], "-", 1) != 0) {
    if (!registry.count(argv[1])) {
      std::fprintf(stderr, "No test class \"%s\".\n", argv[1]);
      return 2;
    }
    selected.push_back(argv[1]);
    for (int i = 2; i < argc; ++i) test_args.push_back(argv[i]);
  } else {
    for (const auto& entry : registry) selected.push_back(entry.first);
    for (int i = 1; i < argc; ++i) test_args.push_back(argv[i]);
  }

  int failures = 0;
  for (const std::string& name : selected) {
    // A test that ends the program through the shell calls QCoreApplication::exit, after which
    // every new event loop (a modal dialog's exec) returns at once until the application's own
    // loop runs again. One short run of it gives each test class the state a fresh program has.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const std::unique_ptr<QObject> test = registry[name]();
    failures += QTest::qExec(test.get(), static_cast<int>(test_args.size()), test_args.data());
  }
  return failures == 0 ? 0 : 1;
}
