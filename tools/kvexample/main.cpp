// kvexample: writes a player file that carries the demonstration test.
//
//   kvexample --player FILE -o OUT
#include <cstdio>
#include <string>

#include "ExampleTest.h"
#include "persist/ObjectStreaming.h"
#include "player/ContainerWriter.h"
#include "player/SessionLaunch.h"

namespace {

int Run(int argc, char** argv) {
  // Five counts the program name and four arguments. Their order is fixed, so -o before --player
  // gives the usage.
  if (argc != 5 || std::string(argv[1]) != "--player" || std::string(argv[3]) != "-o") {
    std::fputs("usage: kvexample --player FILE -o OUT\n", stderr);
    return 2;
  }
  const std::string playerPath = argv[2];
  const std::string outPath = argv[4];
  kv::RegisterProgramClasses();
  // Both records are complete in memory before WritePlayerFile runs, so a failure while building
  // them happens before any output is written.
  const kv::TContainerContents contents{kv::ExampleTitle(),
                                        kv::SaveObjectToBytes(*kv::MakeExampleTest(), true),
                                        kv::SaveObjectToBytes(*kv::MakeExampleProfile(), true)};
  kv::WritePlayerFile(playerPath, contents, outPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvexample: %s\n", e.what());
    // A failure at work gives 1, so a caller can tell it from the 2 of a wrong command line.
    return 1;
  }
}
