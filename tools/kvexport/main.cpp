// kvexport: makes a player file from a test source (see ExportCommand.h).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ExportCommand.h"

int main(int argc, char** argv) {
  try {
    return kv::RunExportCommand(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvexport: %s\n", e.what());
    return 1;
  }
}
