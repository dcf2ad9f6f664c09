// The session launch kvplayer uses until the testing window is part of the program: it reads the
// test and the profile and plans the session exactly as the real launch does, then shows what it
// planned instead of running the test.
#pragma once

#include "persist/AnsiString.h"
#include "persist/Stream.h"

namespace kv {

// Reads the session from the payload (the application title is set to `title` once the test is
// read), writes the line `Тест "<title>": вопросов в плане: <N>` to stdout and shows it in an
// information box captioned with the title, then asks the shell to close, as the testing window
// does at the end of the work. Reading and planning errors pass on to the entry sequence.
void LaunchSessionPreview(TStream& payload, const AnsiString& title);

}  // namespace kv
