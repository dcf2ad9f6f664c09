// The player's entry sequence from the application object on: the hidden shell window with its
// start-up checks, the loader, the message loop, and the one error box for whatever fails. The
// steps before it (the command-line switch) and the loader itself are in player/EntrySequence.h;
// kvplayer's main joins them.
#pragma once

#include <functional>

#include "ui/MainForm.h"

namespace kv {

struct TStartupOptions {
  // What the shell's start-up checks ask of the system (tests substitute their answers).
  TShellEnvironment environment;
  // Loads the embedded test and launches the session (kvplayer binds LoadEmbeddedTest to the
  // session launch here). It runs only when every start-up check passed.
  std::function<void()> loadEmbeddedTest;
};

// Runs on an application object that exists (TApplication in the player):
//   1. creates the shell window, which runs the start-up checks;
//   2. when they passed: calls loadEmbeddedTest, then runs the message loop until the shell
//      closes (it is not started when the shell has already closed);
//   3. destroys the shell window, whatever happened;
//   4. if 1 to 3 raised an error: shows one box with its message, the error icon and no caption
//      of its own (TMessageBox::Error, so the message also goes to stderr). Nothing else is
//      shown for it.
// A failed check shows only the check's own box. Returns the process exit code,
// Platform::ExitCode(): 0 unless a finished session set it.
int RunEntrySequence(const TStartupOptions& options);

}  // namespace kv
