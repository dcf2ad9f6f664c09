// kvplayer: the knowledge-testing player. It reads nothing but its own file, which carries the
// test in a container appended by the exporter.
#include <memory>

#include "persist/SecureRandom.h"
#include "platform/RuntimeFolder.h"
#include "player/EntrySequence.h"
#include "player/SessionLaunch.h"
#include "player/main/LeakTracker.h"
#include "player/main/RussianTexts.h"
#include "player/main/TestingSession.h"
#include "ui/Application.h"
#include "ui/PlayerStartup.h"
#include "views/ViewClassRegistry.h"
#include "windows/ResultsWindowPresenter.h"

int main(int argc, char** argv) {
  kv::Platform::UseExistingRuntimeFolder();  // before Qt: the player writes no folder
  if (kv::HasReportLeaksSwitch(argc, argv)) kv::EnableLeakReport();
  // The random source's seed takes over 50 ms to gather; it is gathered while Qt starts and the
  // test is read, and the plan's first draw waits for what is still missing.
  kv::StartSeeding();
  // Every storable class is known before anything is read.
  kv::RegisterProgramClasses();
  kv::RegisterViewClasses();
  kv::TApplication application(argc, argv);
  kv::InstallRussianTexts();
  kv::TStartupOptions options;
  options.loadEmbeddedTest = [] {
    kv::LoadEmbeddedTest([](kv::TStream& payload, const kv::AnsiString& title) {
      kv::LaunchTestingSession(payload, title,
                               [] { return std::make_unique<kv::TResultsWindowPresenter>(); });
    });
  };
  return kv::RunEntrySequence(options);
}
