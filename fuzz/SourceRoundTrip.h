// What the two source targets share: a folder that relative file names of the input resolve in,
// and the round trip that a source the readers accept must survive.
//
// The input names pictures and script files relative to a folder that is empty: an input can
// reach no file of the machine, and whatever escapes the folder is the reader's fault, not the
// fuzzer's. The writer stores the pictures of the round trip in a second folder, which is where
// the rereading starts.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "SourceError.h"
#include "TestSource.h"
#include "YamlSourceReader.h"
#include "YamlSourceWriter.h"

namespace kv::fuzz {

// A fresh directory under the system's temporary folder, removed when the process exits.
inline std::filesystem::path MakeScratchFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

struct TScratchFolders {
  std::filesystem::path empty = MakeScratchFolder("kv-fuzz-source-");
  std::filesystem::path written = MakeScratchFolder("kv-fuzz-written-");
  ~TScratchFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(empty, ignored);
    std::filesystem::remove_all(written, ignored);
  }
};

inline const TScratchFolders& ScratchFolders() {
  static const TScratchFolders folders;
  return folders;
}

// Runs a reader on the input: a source error is the answer to a bad source; any other exception
// is a finding.
template <typename Read>
bool ReadAccepted(Read&& read) {
  try {
    read();
    return true;
  } catch (const ESourceError&) {
    return false;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the reader failed with another error than a source error: %s\n",
                 e.what());
    Finding("an exception other than ESourceError escaped the reader");
  }
}

// Writes an accepted source as YAML (its pictures as files of the second folder), reads it
// again and demands the same title and the same test and profile records.
inline void ExpectRoundTrip(const TTestSource& source) {
  const std::filesystem::path& folder = ScratchFolders().written;
  std::string yaml;
  int pictures = 0;
  try {
    yaml = WriteYamlSource(source, [&](const AnsiString& pictureClass, const std::string& bytes) {
      const std::string name =
          "picture-" + std::to_string(++pictures) + (pictureClass == "PngObject" ? ".png" : ".jpg");
      std::ofstream(folder / name, std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return name;
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "writing the accepted source failed: %s\n", e.what());
    Finding("an accepted source cannot be written as YAML");
  }
  TTestSource again;
  try {
    again = ReadYamlSource(yaml, "written.yaml", folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rereading the written source failed: %s\n--- written:\n%s\n", e.what(),
                 yaml.c_str());
    Finding("the YAML written for an accepted source does not read back");
  }
  if (again.title != source.title) Finding("the round trip changed the title");
  if (TestRecordOf(again) != TestRecordOf(source)) {
    std::fprintf(stderr, "--- written:\n%s\n", yaml.c_str());
    Finding("the round trip changed the test record");
  }
  if (ProfileRecordOf(again) != ProfileRecordOf(source)) {
    std::fprintf(stderr, "--- written:\n%s\n", yaml.c_str());
    Finding("the round trip changed the profile record");
  }
}

}  // namespace kv::fuzz
