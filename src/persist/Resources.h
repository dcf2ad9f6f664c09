// Resources compiled into the program: the class metadata texts (type "CLASSINFO", named by the
// stored class name) and the binary class properties such as icons (type "BINARYPROP", named
// "<class>_<category>_<property>"). The build generates the table from the files under res/:
// metadata .ini files become Windows-1251 text with CRLF line ends, icon sources become BMP files.
//
// Resource types and names are compared without regard to case; the table stores them upper-case
// ("CLASSINFO", "TESTQUESTION", "TESTQUESTION_CATQUESTION_ICON").
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kv {

// One embedded resource. All three views point into static storage of the program.
struct TResourceEntry {
  std::string_view type;
  std::string_view name;
  std::string_view data;
};

// Every embedded resource, in the generated order (by type, then by name). Defined by the
// generated source of the build.
std::span<const TResourceEntry> EmbeddedResourceTable();

// The content of the embedded resource of the given type and name, or nothing when the program
// carries no such resource.
std::optional<std::string_view> FindResource(std::string_view type, std::string_view name);

// Where the class registry reads metadata from. The program uses the embedded resources; tests
// hand in their own texts to exercise the metadata parser.
class TResourceSource {
 public:
  virtual ~TResourceSource() = default;

  // The content of the resource, or nothing when it does not exist. The returned bytes stay valid
  // as long as the source does.
  virtual std::optional<std::string_view> Find(std::string_view type,
                                               std::string_view name) const = 0;
};

// The source over the embedded table (FindResource). Lives for the whole program.
const TResourceSource& EmbeddedResources();

}  // namespace kv
