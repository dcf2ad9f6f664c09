/*
 * Parses metadata text into a tree of class, category and property descriptors.
 * ReadClassDescriptor fetches the text from the resource source and hands it to
 * ParseClassDescriptor, which goes through the lines and fills the category opened last. The Add
 * methods reject duplicate names by way of the Find methods, and the Get methods turn a null from
 * Find into an exception. Names are kept in Windows-1251 and converted to UTF-8 for messages.
 */
#include "persist/ClassDescriptor.h"

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/Resources.h"

namespace kv {

namespace {

// Names come from 1251 resources or 1251 callers; messages are UTF-8.
std::string Utf8(std::string_view ansi) { return Cp1251::ToUtf8(ansi); }

// Spaces and control characters at either end go, as the metadata is hand-written text.
std::string_view Trim(std::string_view text) {
  // The cast matters where char is signed: Windows-1251 Cyrillic letters would be negative there
  // and be trimmed as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Calls `line` for every line of `text`; CR LF, LF and a lone CR each end a line.
template <typename F>
void ForEachLine(std::string_view text, F&& line) {
  // A line end at the very end of the text does not produce an extra empty line.
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      line(text);
      return;
    }
    line(text.substr(0, end));
    // compare stops at the end of the text, so a final lone CR is handled too. In "a\r\nb" end is
    // 1 and the next line starts at 3.
    const size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
}

}  // namespace

void TCategoryDescriptor::AddProperty(std::unique_ptr<TPropertyDescriptor>&& property) {
  // The parameter is only a reference, so moving it into a local is what takes ownership and frees
  // the property when the duplicate check throws.
  std::unique_ptr<TPropertyDescriptor> taken = std::move(property);
  if (FindProperty(taken->Name()) != nullptr)
    throw Exception(fmt::sprintf("Property \"%s\" already present in category \"%s\".",
                                 Utf8(taken->Name()), Utf8(name_)));
  properties_.push_back(std::move(taken));
}

// A linear search. The pointer stays valid while the category lives, even when properties are
// added, because the vector holds owning pointers and not the objects.
const TPropertyDescriptor* TCategoryDescriptor::FindProperty(std::string_view name) const {
  for (const auto& property : properties_)
    if (Cp1251::SameText(property->Name(), name)) return property.get();
  return nullptr;
}

const TPropertyDescriptor& TCategoryDescriptor::GetProperty(std::string_view name) const {
  const TPropertyDescriptor* property = FindProperty(name);
  if (property == nullptr)
    throw Exception(
        fmt::sprintf("Property \"%s\" not found in category \"%s\".", Utf8(name), Utf8(name_)));
  return *property;
}

const TPropertyDescriptor& TCategoryDescriptor::Properties(int index) const {
  KV_ASSERT(index >= 0 && index < PropertyCount());
  return *properties_[static_cast<size_t>(index)];
}

void TClassDescriptor::AddCategory(std::unique_ptr<TCategoryDescriptor>&& category) {
  // Takes ownership at once, as in AddProperty, so a rejected category is freed.
  std::unique_ptr<TCategoryDescriptor> taken = std::move(category);
  if (FindCategory(taken->Name()) != nullptr)
    throw Exception(fmt::sprintf("Class \"%s\" is already associated with category \"%s\".",
                                 Utf8(name_), Utf8(taken->Name())));
  categories_.push_back(std::move(taken));
}

const TCategoryDescriptor* TClassDescriptor::FindCategory(std::string_view name) const {
  for (const auto& category : categories_)
    if (Cp1251::SameText(category->Name(), name)) return category.get();
  return nullptr;
}

const TCategoryDescriptor& TClassDescriptor::GetCategory(std::string_view name) const {
  const TCategoryDescriptor* category = FindCategory(name);
  if (category == nullptr)
    throw Exception(fmt::sprintf("Class \"%s\" is not associated with category \"%s\".",
                                 Utf8(name_), Utf8(name)));
  return *category;
}

const TCategoryDescriptor& TClassDescriptor::Categories(int index) const {
  KV_ASSERT(index >= 0 && index < CategoryCount());
  return *categories_[static_cast<size_t>(index)];
}

std::unique_ptr<TClassDescriptor> ParseClassDescriptor(std::string_view name, std::string_view text,
                                                       const TResourceSource& resources) {
  auto descriptor = std::make_unique<TClassDescriptor>(AnsiString(name));
  TCategoryDescriptor* category = nullptr;  // owned by `descriptor` once added
  // A return inside the callback ends just the current line; an exception ends the whole parse and
  // frees the partly built descriptor.
  ForEachLine(text, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    // A semicolon starts a comment only as the first character; in "a=b;c" the value is "b;c".
    if (line.empty() || line.front() == ';') return;
    // "[ Data ]" opens category "Data". A line with text after the bracket fails this test and is
    // treated as a property.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      auto opened =
          std::make_unique<TCategoryDescriptor>(AnsiString(Trim(line.substr(1, line.size() - 2))));
      // Saved before the move. Ownership passes to the descriptor, but the object stays at the
      // same address.
      category = opened.get();
      // A category name that comes up again throws here, so the properties of one category must
      // stand in a single section.
      descriptor->AddCategory(std::move(opened));
      return;
    }
    if (category == nullptr) return;
    // Without "=" this is npos, and substr then yields the whole line as the name. "Path=a=b"
    // gives name "Path" and value "a=b".
    const size_t equals = line.find('=');
    const std::string_view property = Trim(line.substr(0, equals));
    std::string_view value =
        equals == std::string_view::npos ? std::string_view() : Trim(line.substr(equals + 1));
    // Compared exactly, case included, after trimming.
    if (value == kBinaryPropertyValue) {
      // Class "Paper", category "View" and property "Icon" look up "Paper_View_Icon". The names
      // are spelled as in the metadata and stay in Windows-1251 for the lookup.
      const std::string resource =
          fmt::sprintf("%s_%s_%s", descriptor->Name(), category->Name(), property);
      const std::optional<std::string_view> bytes = resources.Find("BINARYPROP", resource);
      if (!bytes) throw Exception(fmt::sprintf("Resource %s not found", Utf8(resource)));
      // The resource bytes are taken whole and not trimmed, since blanks and control characters
      // may be part of binary content.
      value = *bytes;
    }
    category->AddProperty(
        std::make_unique<TPropertyDescriptor>(AnsiString(property), AnsiString(value)));
  });
  return descriptor;
}

std::unique_ptr<TClassDescriptor> ReadClassDescriptor(std::string_view name,
                                                      const TResourceSource& resources) {
  // The class name serves as the resource name, and the same name becomes the descriptor's.
  const std::optional<std::string_view> text = resources.Find("CLASSINFO", name);
  if (!text) throw Exception(fmt::sprintf("Resource %s not found", Utf8(name)));
  return ParseClassDescriptor(name, *text, resources);
}

}  // namespace kv
