// kvpack: writes a player file that carries a test.
//
//   kvpack --player FILE --title TEXT --test TEST.bag --profile PROFILE.bag -o OUT
//
// The title is given in UTF-8 and stored in Windows-1251; TEST.bag and PROFILE.bag are the bag
// records of the test and of its testing profile, written without pockets. OUT gets the player's
// permissions.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "persist/Cp1251.h"
#include "player/ContainerWriter.h"

namespace {

constexpr const char* kUsage =
    "usage: kvpack --player FILE --title TEXT --test TEST.bag --profile PROFILE.bag -o OUT\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw kv::Exception("Cannot open file \"" + path + "\".");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Run(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if ((name != "--player" && name != "--title" && name != "--test" && name != "--profile" &&
         name != "-o") ||
        i + 1 >= argc || options.count(name)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    options[name] = argv[++i];
  }
  if (options.size() != 5) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  kv::TContainerContents contents;
  const auto title = kv::Cp1251::TryFromUtf8(options["--title"]);
  if (!title) throw kv::Exception("The title cannot be written in Windows-1251.");
  contents.title = *title;
  contents.testRecord = ReadFile(options["--test"]);
  contents.profileRecord = ReadFile(options["--profile"]);

  kv::WritePlayerFile(options["--player"], contents, options["-o"]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvpack: %s\n", e.what());
    return 1;
  }
}
