// kvscript: compiles and runs a script of the script modifier as a test would, and lists the
// values a question could use.
//
//   kvscript FILE.pas
//
// The file is read as UTF-8 (a leading byte-order mark is dropped) and converted to
// Windows-1251; a file that is not valid UTF-8 is taken as Windows-1251 text as it is. Output,
// one line per variable in declaration order, in UTF-8:
//   name<TAB>kind<TAB>text
// kind is "integer", "real" or "string"; text is exactly what replaces the placeholder, with
// backslash, tab, CR and LF written as \\, \t, \r and \n. Scripts and editors rely on this
// format: keep it stable. On failure the script's message goes to stderr and the exit status is
// 1; a wrong command line gives status 2.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "model/kvPascalScriptVM.h"
#include "model/kvVar.h"
#include "model/kvVarList.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"

namespace {

constexpr const char* kUsage = "usage: kvscript FILE.pas\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw kv::Exception("Cannot open file \"" + path + "\".");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw kv::Exception("Cannot read file \"" + path + "\".");
  return bytes;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else
      return false;
    if (i + static_cast<size_t>(length) > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += static_cast<size_t>(length);
  }
  return true;
}

// The script text in Windows-1251. Valid UTF-8 holding a character the code page lacks fails
// with the conversion's message.
kv::AnsiString ScriptText(std::string bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (std::string_view(bytes).substr(0, kBom.size()) == kBom) bytes.erase(0, kBom.size());
  if (!IsUtf8(bytes)) return bytes;
  return kv::Cp1251::FromUtf8(bytes);
}

// The lines as a script's line list holds them: CR LF, LF and CR end a line; a final line
// break does not start another line.
kv::TStrings SplitLines(const kv::AnsiString& text) {
  kv::TStrings lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

const char* KindName(uint8_t type) {
  switch (type) {
    case kv::TkvVar::kInt64: return "integer";
    case kv::TkvVar::kDouble: return "real";
    default: return "string";
  }
}

int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const kv::TStrings script = SplitLines(ScriptText(ReadFile(argv[1])));
  const kv::TkvPascalScriptVM engine;
  kv::TkvVarList vars;
  engine.Run(*engine.Compile(script), vars);
  std::string out;
  for (int i = 0; i < vars.Count(); ++i) {
    const kv::TkvVar& var = vars.Items(i);
    out += Escaped(kv::Cp1251::ToUtf8(var.Name())) + '\t' + KindName(var.VarType()) + '\t' +
           Escaped(kv::Cp1251::ToUtf8(var.AsText())) + '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
