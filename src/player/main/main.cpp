// kvplayer: the knowledge-testing player. It reads nothing but its own file, which carries the
// test in a container appended by the exporter.
#include "player/EntrySequence.h"
#include "player/SessionLaunch.h"
#include "player/main/LeakTracker.h"
#include "player/main/RussianTexts.h"
#include "player/main/TestingSession.h"
#include "ui/Application.h"
#include "ui/PlayerStartup.h"
#include "views/ViewClassRegistry.h"

int main(int argc, char** argv) {
  if (kv::HasReportLeaksSwitch(argc, argv)) kv::EnableLeakReport();
  // Every storable class is known before anything is read.
  kv::RegisterProgramClasses();
  kv::RegisterViewClasses();
  kv::TApplication application(argc, argv);
  kv::InstallRussianTexts();
  kv::TStartupOptions options;
  options.loadEmbeddedTest = [] {
    kv::LoadEmbeddedTest([](kv::TStream& payload, const kv::AnsiString& title) {
      // The results window's presenter takes the place of MakeEndProgramPresenter here.
      kv::LaunchTestingSession(payload, title, kv::MakeEndProgramPresenter);
    });
  };
  return kv::RunEntrySequence(options);
}
