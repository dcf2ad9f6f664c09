// The parts of the player's entry sequence that need no user interface: the one command-line
// switch, and the loader that verifies the program's own file and hands its embedded test to the
// session launch. The steps that need the application object (the hidden shell window, the
// message loop, the error box) are in ui/PlayerStartup.h.
#pragma once

#include <functional>
#include <string>

#include "persist/AnsiString.h"
#include "persist/Stream.h"

namespace kv {

// Whether the command line asks for the leak report at exit: an argument after the program name
// that is "-" followed by "reportleaks" in any letter case. "/reportleaks", "reportleaks" and
// "--reportleaks" are not the switch.
bool HasReportLeaksSwitch(int argc, const char* const* argv);

// The session launch: reads the test and the profile from `payload` (positioned at the test
// record's length field and read forward only), names the application after `title` (Windows-1251)
// and starts the session with its testing window. It reports every failure by raising an error,
// which the entry sequence shows in its one error box. The payload and the file under it are
// released when it returns or fails, so it keeps no reference to either.
//
// This is the seam between the loader and the session: kvplayer's main decides which launch runs
// (the real one needs the test model and the session connector).
using TLaunchSession = std::function<void(TStream& payload, const AnsiString& title)>;

// Opens the player file at `path` for reading only, verifies its digest and marker, opens the
// zlib payload, reads the title and calls `launch` once with the payload and the title. Fails,
// without calling `launch`, with the container reader's errors ("Файл поврежден.",
// "Decompression error.", "String size %d is out of range 0...%d.") and with EFileOpenError when
// the file cannot be opened; an error raised by `launch` passes through. The file is closed
// whether or not anything failed.
void LoadEmbeddedTest(const std::string& path, const TLaunchSession& launch);

// The same on the program's own file.
void LoadEmbeddedTest(const TLaunchSession& launch);

}  // namespace kv
