// kvcheck: lists the problems of a test's questions, or finds a text in them (CheckCommand.h).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "CheckCommand.h"
#include "player/SessionLaunch.h"

int main(int argc, char** argv) {
  try {
    kv::RegisterProgramClasses();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kv::kvcheck::Run(args, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "kvcheck: " << e.what() << '\n';
    return kv::kvcheck::kFailure;
  }
}
