// The kvexport command line:
//
//   kvexport SOURCE -o PLAYERFILE [--player PATH] [--strict] [--quiet]
//       reads the source (YAML, or GIFT for a .gift file), runs the pre-flight check and writes
//       a copy of the player (by default the kvplayer beside kvexport) with the test container
//   kvexport --check SOURCE [--strict] [--quiet]
//       only reads and checks (--quiet leaves the notes out of the findings)
//   kvexport --dump PLAYERFILE [-o SOURCE.yaml]
//       prints the embedded test and profile as a YAML source (pictures written beside it)
//   kvexport --to-yaml QUIZ.gift [-o SOURCE.yaml]
//       converts a GIFT bank into the YAML source
//
// Findings go to stderr. Exit status: 0 done, 1 the source or the check failed (or warnings
// under --strict), 2 a wrong command line.
#pragma once

#include <string>
#include <vector>

namespace kv {

// `arguments` without the program's name. The default player is the file "kvplayer" in the
// folder of the running program.
int RunExportCommand(const std::vector<std::string>& arguments);

}  // namespace kv
