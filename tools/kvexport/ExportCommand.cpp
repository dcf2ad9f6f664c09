/*
 * Turns a quiz source into a player file, and turns player files or GIFT banks back into YAML.
 * RunExportCommand parses the arguments into a TOptions, registers the program's classes and calls
 * the function of the chosen mode. Export and check share one path, ExportOrCheck, which reads the
 * source, runs the pre-flight steps into one report and stops before writing if the report forbids
 * it. Dump and ToYaml both end in WriteSource, which stores the pictures beside the YAML text.
 */
#include "ExportCommand.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "GiftReader.h"
#include "PaperContent.h"
#include "Preflight.h"
#include "YamlSourceReader.h"
#include "YamlSourceWriter.h"
#include "persist/ObjectStreaming.h"
#include "persist/ReadOnlyFileStream.h"
#include "persist/StreamIO.h"
#include "player/ContainerReader.h"
#include "player/ContainerWriter.h"
#include "player/SessionLaunch.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: kvexport SOURCE -o PLAYERFILE [--player PATH] [--strict] [--quiet]\n"
    "       kvexport --check SOURCE [--strict] [--quiet]\n"
    "       kvexport --dump PLAYERFILE [-o SOURCE.yaml]\n"
    "       kvexport --to-yaml QUIZ.gift [-o SOURCE.yaml]\n";

// The parsed command line. An empty string means that the argument was not given; ParseArguments
// uses this to refuse repeats and to check what a mode requires.
struct TOptions {
  enum class TMode { Export, Check, Dump, ToYaml } mode = TMode::Export;
  std::string input;
  std::string output;
  std::string player;
  bool strict = false;
  bool quiet = false;  // findings without the notes
};

bool IsGift(const fs::path& path) {
  std::string extension = path.extension().string();
  // The cast matters because tolower is undefined for negative char values, which bytes outside
  // ASCII can have. With the lowering, "QUIZ.GIFT" is read as GIFT too.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".gift";
}

// The source with the notes of a GIFT import turned into warnings of the report.
TTestSource ReadSource(const fs::path& path, TPreflightReport& report) {
  if (!IsGift(path)) return ReadYamlSourceFile(path);
  TGiftImport import = ReadGiftFile(path);
  for (const TGiftNote& note : import.notes)
    report.Add(TFindingLevel::Warning,
               fmt::format("{}:{}:{}", note.where.file, note.where.line, note.where.column), "",
               note.message);
  // The source is a member of a local object, so a plain return would try to copy it. The move is
  // needed because it owns the test and the profile through unique_ptr.
  return std::move(import.source);
}

std::string ProgramFolder() {
  // The link /proc/self/exe names the running executable on Linux, whatever the current folder is.
  // If it cannot be read, the current folder takes its place.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

// An empty path means the standard output. Both branches check the flush, because buffered output
// may report a full disk only then.
void WriteText(const std::string& path, const std::string& text) {
  if (path.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) throw Exception("Cannot write the standard output.");
    return;
  }
  std::ofstream out(path, std::ios::binary);
  if (!out) throw Exception("Cannot create file \"" + path + "\".");
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out.flush()) throw Exception("Cannot write file \"" + path + "\".");
}

// Writes each picture once into `folder`, named picture-1.png, picture-2.jpg, ...
class TPictureFolder {
 public:
  explicit TPictureFolder(fs::path folder) : folder_(std::move(folder)) {}

  // Returns the file name the YAML text should use for a picture. The bytes are the key, so a
  // picture used in two questions is written once and both refer to the same file. With a PNG, a
  // JPEG and the same PNG again, the names are picture-1.png, picture-2.jpg and picture-1.png.
  std::string Store(const AnsiString& pictureClass, const std::string& bytes) {
    const auto known = names_.find(bytes);
    if (known != names_.end()) return known->second;
    const std::string name =
        fmt::format("picture-{}{}", names_.size() + 1, PictureExtension(pictureClass));
    WriteText((folder_ / name).string(), bytes);
    // Recorded only after the write succeeded. The size of the map also gives the next number, so
    // entries must not be removed.
    names_[bytes] = name;
    return name;
  }

 private:
  fs::path folder_;
  std::map<std::string, std::string> names_;
};

// Reads one record of the payload: a 32-bit length, then that many bytes for the object. The
// length is signed, so a negative one is refused before it can be used as a size.
void ReadRecord(TStream& payload, TObject& object) {
  const int32_t length = ReadInt32(payload);
  if (length < 0) throw Exception("The test container holds a record of negative length.");
  LoadObject(payload, length, object);
}

// Writes the source beside its pictures: into -o, or to the standard output with the pictures in
// the current folder.
void WriteSource(const TTestSource& source, const TOptions& options) {
  const fs::path folder =
      options.output.empty() ? fs::current_path() : fs::path(options.output).parent_path();
  // A bare name such as "quiz.yaml" has an empty parent path, which stands for the current folder.
  TPictureFolder pictures(folder.empty() ? fs::current_path() : folder);
  const std::string text =
      WriteYamlSource(source, [&](const AnsiString& pictureClass, const std::string& bytes) {
        // Called back while the YAML text is being built, so the picture files exist before the
        // source that names them is written.
        return pictures.Store(pictureClass, bytes);
      });
  WriteText(options.output, text);
}

int Dump(const TOptions& options) {
  TTestSource source;
  try {
    TReadOnlyFileStream file(options.input);
    TContainerReader container(file);
    source.title = container.Title();
    source.test = std::make_unique<TkvTest>();
    source.profile = std::make_unique<TkvTestProfile>();
    // The payload is read in sequence, so this order must match the order in which the records are
    // stored: the test, then the profile.
    ReadRecord(container.Payload(), *source.test);
    ReadRecord(container.Payload(), *source.profile);
  } catch (const std::exception& e) {
    // Puts the file name in front of whatever failed. WriteSource stays outside the try block, so
    // a failure to write is not reported as a failure to read.
    throw Exception(fmt::format("Cannot read the test of \"{}\": {}", options.input, e.what()));
  }
  WriteSource(source, options);
  return 0;
}

int ToYaml(const TOptions& options) {
  TPreflightReport report;
  const TTestSource source = ReadSource(options.input, report);
  // What the import left out; no check has run, so there is no summary line.
  for (const TFinding& f : report.Findings())
    std::fprintf(stderr, "%s: warning: %s\n", f.position.c_str(), f.message.c_str());
  WriteSource(source, options);
  return 0;
}

// Check mode does everything export does up to the decision to write, so a source that passes
// --check has met the same steps as an exported one.
int ExportOrCheck(const TOptions& options) {
  TPreflightReport report;
  // Notes of a GIFT import enter the report as warnings before the steps run, so under --strict a
  // question left out by the import is enough to stop the export.
  TTestSource source = ReadSource(options.input, report);
  TPreflightSubject subject{*source.test, *source.profile, source.questionPositions};
  for (const TPreflightStep& step : PreflightSteps()) step.run(subject, report);
  if (options.quiet) {
    // Only the printed copy loses its notes; the counts below are taken from the full report, so
    // --quiet does not change the outcome.
    TPreflightReport shown;
    for (const TFinding& f : report.Findings())
      if (f.level != TFindingLevel::Note) shown.Add(f.level, f.position, f.where, f.message);
    if (!shown.Findings().empty()) std::fputs(shown.Text().c_str(), stderr);
  } else {
    std::fputs(report.Text().c_str(), stderr);
  }
  const int errors = report.Count(TFindingLevel::Error);
  const int warnings = report.Count(TFindingLevel::Warning);
  if (errors > 0 || (options.strict && warnings > 0)) {
    std::fprintf(stderr, "kvexport: %s\n",
                 errors > 0 ? "the source has errors; nothing was written"
                            : "warnings are errors under --strict; nothing was written");
    return 1;
  }
  if (options.mode == TOptions::TMode::Check) return 0;

  std::string player = options.player;
  if (player.empty()) {
    player = (fs::path(ProgramFolder()) / "kvplayer").string();
    // Tested only for the default player, where the message can suggest --player. A path given by
    // the user goes to WritePlayerFile as it is.
    if (access(player.c_str(), R_OK) != 0)
      throw Exception("No player was found beside kvexport (" + player +
                      "); give its path with --player.");
  }
  WritePlayerFile(player, {source.title, TestRecordOf(source), ProfileRecordOf(source)},
                  options.output);
  return 0;
}

// Fills `options` from the arguments; false for a wrong command line.
bool ParseArguments(const std::vector<std::string>& arguments, TOptions& options) {
  using TMode = TOptions::TMode;
  // Needed because the mode starts as Export, so its value alone cannot show whether a mode switch
  // was seen. Two mode switches, even equal ones, are refused.
  bool modeGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (a == "--check" || a == "--dump" || a == "--to-yaml") {
      if (modeGiven) return false;
      modeGiven = true;
      options.mode = a == "--check" ? TMode::Check : a == "--dump" ? TMode::Dump : TMode::ToYaml;
    } else if (a == "-o") {
      if (!hasValue || !options.output.empty()) return false;
      options.output = arguments[++i];
    } else if (a == "--player") {
      if (!hasValue || !options.player.empty()) return false;
      options.player = arguments[++i];
    } else if (a == "--strict") {
      options.strict = true;
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (!a.empty() && a[0] != '-' && options.input.empty()) {
      options.input = a;
    } else {
      return false;
    }
  }
  if (options.input.empty()) return false;
  // Switches that have no meaning in a mode are refused, not ignored: --check takes neither -o nor
  // --player, and --dump and --to-yaml take no --player, --strict or --quiet. Export must have its
  // -o, while the last two may go without and print.
  switch (options.mode) {
    case TMode::Export: return !options.output.empty();
    case TMode::Check: return options.output.empty() && options.player.empty();
    default: return options.player.empty() && !options.strict && !options.quiet;
  }
}

}  // namespace

int RunExportCommand(const std::vector<std::string>& arguments) {
  TOptions options;
  if (!ParseArguments(arguments, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Comes before any mode runs, since reading and writing records needs the registered classes.
  RegisterProgramClasses();
  try {
    switch (options.mode) {
      case TOptions::TMode::Dump: return Dump(options);
      case TOptions::TMode::ToYaml: return ToYaml(options);
      default: return ExportOrCheck(options);
    }
  } catch (const ESourceError& e) {
    // Source errors are printed without the program's name in front. Other exceptions, such as a
    // file that cannot be created, are not handled here and reach the caller.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace kv
