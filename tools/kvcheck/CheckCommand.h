// The kvcheck command for authors: the problems of every question of a test, or the questions
// whose content holds a text.
//
//   kvcheck FILE               every problem of every question, one per line:
//                                <question tag>\t<kind>\t<message>
//                              status 1 when there is any problem, 0 when there is none
//   kvcheck --find TEXT FILE   every hit of TEXT (letter case ignored, Cyrillic included) in the
//                              questions' content, one per line:
//                                <question tag>\t<kind>\t<snippet>
//                              status 0 when something was found, 1 when nothing was
//
// FILE is a test's bag record (as kvpack takes it) or a player file that carries a test. kind is
// the question's bag type name ("TestQuestion"). Output is UTF-8; tab, CR, LF and backslash in a
// message or snippet are written as \t, \r, \n and \\. Scripts rely on this format: keep it
// stable. A file that cannot be read gives its message on stderr and status 2, and so does a
// wrong command line (with the usage).
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>

namespace kv {

class TkvTest;

namespace kvcheck {

inline constexpr int kClean = 0;     // no problem found; for --find: something was found
inline constexpr int kFindings = 1;  // problems found; for --find: nothing was found
inline constexpr int kFailure = 2;   // wrong command line, or the file could not be read

// The test of a bag record file or of a player file. Fails with the file's, the container's and
// the bag reader's errors, and with "The file holds a "%s" record, not a test." for a bag record
// of another class. The program's classes must be registered.
std::unique_ptr<TkvTest> ReadTestFile(const std::string& path);

// Runs the command on `args` (without the program name). The program's classes must be
// registered.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace kvcheck
}  // namespace kv
