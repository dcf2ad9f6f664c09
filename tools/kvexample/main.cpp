// kvexample: writes a player file that carries the demonstration test.
//
//   kvexample --player FILE -o OUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ExampleTest.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/ReadOnlyFileStream.h"
#include "player/ContainerWriter.h"
#include "player/SessionLaunch.h"

namespace {

std::string Record(const kv::TObject& object) {
  kv::TFastMemoryStream stream;
  kv::SaveObject(object, stream, true);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

int Run(int argc, char** argv) {
  if (argc != 5 || std::string(argv[1]) != "--player" || std::string(argv[3]) != "-o") {
    std::fputs("usage: kvexample --player FILE -o OUT\n", stderr);
    return 2;
  }
  const std::string playerPath = argv[2];
  const std::string outPath = argv[4];
  kv::RegisterProgramClasses();
  const kv::TContainerContents contents{kv::ExampleTitle(), Record(*kv::MakeExampleTest()),
                                        Record(*kv::MakeExampleProfile())};
  kv::TReadOnlyFileStream player(playerPath);
  kv::TFastMemoryStream file;
  kv::WriteContainer(player, contents, file);

  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  if (!out) throw kv::Exception("Cannot create file \"" + outPath + "\".");
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.SetPosition(0);
  file.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw kv::Exception("Cannot write file \"" + outPath + "\".");
  std::filesystem::permissions(outPath, std::filesystem::status(playerPath).permissions());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvexample: %s\n", e.what());
    return 1;
  }
}
