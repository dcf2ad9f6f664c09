// Class metadata: what the program knows about a registered class besides its code. A class
// descriptor holds named categories, each with named text properties, read from the class's
// "CLASSINFO" resource. Names of categories and properties are compared without regard to case
// (Windows-1251 rules); values are Windows-1251 text, or the raw bytes of a binary resource.
//
// Descriptors are built once when the class is registered and are not changed afterwards, so
// readers need no lock.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/AnsiString.h"

namespace kv {

class TResourceSource;

class TPropertyDescriptor {
 public:
  TPropertyDescriptor(AnsiString name, AnsiString value)
      : name_(std::move(name)), value_(std::move(value)) {}

  const AnsiString& Name() const { return name_; }
  const AnsiString& Value() const { return value_; }

 private:
  AnsiString name_;
  AnsiString value_;
};

class TCategoryDescriptor {
 public:
  explicit TCategoryDescriptor(AnsiString name) : name_(std::move(name)) {}

  const AnsiString& Name() const { return name_; }

  // Takes the property over. Fails with "Property "%s" already present in category "%s"." when
  // the category has a property of that name (the property is then freed).
  void AddProperty(std::unique_ptr<TPropertyDescriptor>&& property);

  // The property of that name, or null.
  const TPropertyDescriptor* FindProperty(std::string_view name) const;

  // Fails with "Property "%s" not found in category "%s"." when there is none: a metadata value
  // the program relies on has no default.
  const TPropertyDescriptor& GetProperty(std::string_view name) const;

  int PropertyCount() const { return static_cast<int>(properties_.size()); }

  // The properties in resource order; an index outside 0..PropertyCount()-1 fails the internal
  // check.
  const TPropertyDescriptor& Properties(int index) const;

 private:
  AnsiString name_;
  std::vector<std::unique_ptr<TPropertyDescriptor>> properties_;
};

class TClassDescriptor {
 public:
  // `name` is the stored class name ("TestQuestion").
  explicit TClassDescriptor(AnsiString name) : name_(std::move(name)) {}

  const AnsiString& Name() const { return name_; }

  // Takes the category over. Fails with "Class "%s" is already associated with category "%s"."
  // when the descriptor has a category of that name (the category is then freed).
  void AddCategory(std::unique_ptr<TCategoryDescriptor>&& category);

  // The category of that name, or null.
  const TCategoryDescriptor* FindCategory(std::string_view name) const;

  // Fails with "Class "%s" is not associated with category "%s"." when there is none.
  const TCategoryDescriptor& GetCategory(std::string_view name) const;

  int CategoryCount() const { return static_cast<int>(categories_.size()); }

  // The categories in resource order; an index outside 0..CategoryCount()-1 fails the internal
  // check.
  const TCategoryDescriptor& Categories(int index) const;

 private:
  AnsiString name_;
  std::vector<std::unique_ptr<TCategoryDescriptor>> categories_;
};

// The value that stands for "the whole BINARYPROP resource named <class>_<category>_<property>".
inline constexpr std::string_view kBinaryPropertyValue = "$BINARY$";

// Builds the descriptor of class `name` from the metadata text `text` (Windows-1251; lines end in
// CR LF, LF or CR):
//
//   metadata -> { line }
//   line     -> blank | ";" comment | "[" category-name "]" | property
//   property -> name "=" value       (split at the first "=")
//            |  name                 (no "=": the value is empty)
//
// Every line is trimmed of leading and trailing control characters and spaces, and so are the
// category name, the property name and the value. Properties before the first category are
// ignored. A value of exactly "$BINARY$" is replaced by the content of the "BINARYPROP" resource
// of `resources` named "%s_%s_%s" (class, category, property).
//
// Fails with the duplicate-category or duplicate-property error of AddCategory/AddProperty, or
// with "Resource %s not found" for a missing binary resource; nothing is returned then.
std::unique_ptr<TClassDescriptor> ParseClassDescriptor(std::string_view name, std::string_view text,
                                                       const TResourceSource& resources);

// ParseClassDescriptor over the "CLASSINFO" resource named `name`. Fails with
// "Resource %s not found" (the name) when `resources` has none.
std::unique_ptr<TClassDescriptor> ReadClassDescriptor(std::string_view name,
                                                      const TResourceSource& resources);

}  // namespace kv
