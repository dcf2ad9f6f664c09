// Reads the YAML test source: the test's sections and questions and the testing profile, as
// docs/authoring.md describes them. The source is UTF-8; every text of the model becomes
// Windows-1251. Relative file names (pictures, script files) start from the source's folder.
//
// Every error of the source (YAML syntax, an unknown key, a value of the wrong kind or out of
// range, a character that Windows-1251 cannot hold, a missing picture or script file, a value
// the model refuses) fails with ESourceError naming the file, line and column.
#pragma once

#include <filesystem>
#include <string>

#include "TestSource.h"

namespace kv {

// The program's classes must be registered first (RegisterProgramClasses).
TTestSource ReadYamlSourceFile(const std::filesystem::path& path);

// The same from the text of a source; `file` names it in messages and `baseFolder` is where
// relative file names start.
TTestSource ReadYamlSource(const std::string& text, const std::string& file,
                           const std::filesystem::path& baseFolder);

// The lines of a script text as a script modifier keeps them: CR LF, LF and CR end a line, and a
// final line break starts no further line.
TStrings SplitScriptLines(std::string_view text);

}  // namespace kv
