/*
 * Checks how the text of a class's metadata becomes a descriptor of categories, each with named
 * properties, and how lookups in it succeed or fail. A fake resource source stands in for the
 * program's resources, so a case controls what the parser can find. Text goes in as code page
 * 1251, and the parsed result is rendered back to UTF-8 so that whole descriptors can be compared
 * as one string. Failures are compared by their message text.
 */
#include "persist/ClassDescriptor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/Resources.h"

namespace kv {
namespace {

// Resources handed in by the test; names are found without regard to case, as in the program.
class TFakeResources : public TResourceSource {
 public:
  TFakeResources& Add(std::string type, std::string name, std::string data) {
    // Type and name are folded to upper case and joined into one key, so ("BINARYPROP",
    // "Cls_Icon") is stored as "BINARYPROP/CLS_ICON". Adding the same key again replaces the data.
    entries_[Cp1251::UpperCase(type) + "/" + Cp1251::UpperCase(name)] = std::move(data);
    return *this;
  }
  std::optional<std::string_view> Find(std::string_view type,
                                       std::string_view name) const override {
    const auto it = entries_.find(Cp1251::UpperCase(type) + "/" + Cp1251::UpperCase(name));
    if (it == entries_.end()) return std::nullopt;
    // The view points into the map's own string. It stays valid when other entries are added, but
    // not once this entry is replaced or the source is destroyed.
    return std::string_view(it->second);
  }

 private:
  std::map<std::string, std::string> entries_;
};

// The descriptor as text, one "[category]" or "name=value" line each, in UTF-8.
std::string Render(const TClassDescriptor& descriptor) {
  std::string out;
  for (int c = 0; c < descriptor.CategoryCount(); ++c) {
    const TCategoryDescriptor& category = descriptor.Categories(c);
    out += "[" + Cp1251::ToUtf8(category.Name()) + "]\n";
    for (int p = 0; p < category.PropertyCount(); ++p) {
      const TPropertyDescriptor& property = category.Properties(p);
      out += Cp1251::ToUtf8(property.Name()) + "=" + Cp1251::ToUtf8(property.Value()) + "\n";
    }
  }
  return out;
}

std::string Parse(std::string_view text, const TResourceSource& resources = TFakeResources()) {
  // The result is rendered to a string before the call returns, so nothing refers to the
  // descriptor or to the default resources, which are a temporary that ends with the caller's
  // expression.
  return Render(*ParseClassDescriptor("Cls", text, resources));
}

std::string ParseError(std::string_view text, const TResourceSource& resources = TFakeResources()) {
  try {
    ParseClassDescriptor("Cls", text, resources);
  } catch (const Exception& e) {
    return e.what();
  }
  // Returned as ordinary text, so an expected error that does not occur shows up as a plain
  // mismatch against the expected message.
  return "no error";
}

TEST(ClassDescriptorTest, ParsesTheMetadataLineGrammar) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  };
  // The expected text is in the form Render gives, where a property line has an "=" even if its
  // source line had none. Thus "Marker" and "Empty=" both come out with an empty value, and "[b"
  // and "b]", each lacking one bracket, become properties instead of categories.
  const Case cases[] = {
      {"empty resource", "", ""},
      {"comments and blank lines only", "; header\r\n\r\n   \r\n;[cat]\r\n", ""},
      {"CR LF lines", "[a]\r\nx=1\r\ny=2\r\n", "[a]\nx=1\ny=2\n"},
      {"LF lines, no final line end", "[a]\nx=1\ny=2", "[a]\nx=1\ny=2\n"},
      {"lone CR ends a line too", "[a]\rx=1\ry=2\r", "[a]\nx=1\ny=2\n"},
      {"spaces and tabs around names and values", "  [ a b ]  \r\n \t x y  =  1 2 \t \r\n",
       "[a b]\nx y=1 2\n"},
      {"split at the first =", "[a]\r\nTitle=Тип = [...]\r\n", "[a]\nTitle=Тип = [...]\n"},
      {"line without = is a property with an empty value", "[a]\r\nMarker\r\nEmpty=\r\n",
       "[a]\nMarker=\nEmpty=\n"},
      {"lines before the first category are ignored", "x=1\r\nloose\r\n[a]\r\ny=2\r\n",
       "[a]\ny=2\n"},
      {"comment inside a category", "[a]\r\n; x=1\r\n  ;y=2\r\nz=3\r\n", "[a]\nz=3\n"},
      {"empty categories keep their place", "[a]\r\n[b]\r\nx=1\r\n[c]\r\n", "[a]\n[b]\nx=1\n[c]\n"},
      {"only a whole bracketed line opens a category", "[a]\r\n[b\r\nb]\r\nx=[1]\r\n",
       "[a]\n[b=\nb]=\nx=[1]\n"},
      {"quotes and brackets stay in values", "[a]\r\nt=\"<T>\" [...]\r\n",
       "[a]\nt=\"<T>\" [...]\n"},
      {"a differently written marker is plain text", "[a]\r\nIcon=$binary$\r\n",
       "[a]\nIcon=$binary$\n"},
  };
  for (const Case& c : cases) {
    // The table is UTF-8 while the parser takes 1251, so Cyrillic titles are converted here and
    // converted back by Render.
    const AnsiString text = Cp1251::FromUtf8(c.text);
    EXPECT_EQ(c.expected, Parse(text)) << c.what;
  }
}

TEST(ClassDescriptorTest, BinaryValueIsTheWholeNamedResource) {
  // Bytes that a text reader would mangle: NUL, CR LF, and the marker itself.
  const std::string bitmap("BM\0\r\n$BINARY$\xFF", 14);
  TFakeResources resources;
  // The resource name is put together from class, category and property, joined by underscores.
  // The parser asks for Cls_catQuestion_Icon, which the fake folds to this key.
  resources.Add("BINARYPROP", "CLS_CATQUESTION_ICON", bitmap);
  const auto descriptor =
      ParseClassDescriptor("Cls", "[catQuestion]\r\nIcon =  $BINARY$  \r\n", resources);
  EXPECT_EQ(bitmap, descriptor->GetCategory("catQuestion").GetProperty("Icon").Value());

  // Icon is found, so the error comes from the second marker. The message keeps the letter case of
  // the metadata text.
  EXPECT_EQ("Resource Cls_catQuestion_Big not found",
            ParseError("[catQuestion]\r\nIcon=$BINARY$\r\nBig=$BINARY$\r\n", resources));
}

TEST(ClassDescriptorTest, RejectsDuplicateNamesWhateverTheirCase) {
  // The message quotes the later spelling, "CATA", because that is the line being refused. For a
  // property, the category is quoted as it was first written.
  EXPECT_EQ("Class \"Cls\" is already associated with category \"CATA\".",
            ParseError("[catA]\r\nx=1\r\n[catB]\r\n[CATA]\r\n"));
  EXPECT_EQ("Property \"x\" already present in category \"catA\".",
            ParseError("[catA]\r\nX=1\r\ny=2\r\nx=3\r\n"));
  // Cyrillic names follow the 1251 case rules and reach the message as UTF-8.
  EXPECT_EQ("Property \"ёж\" already present in category \"Раздел\".",
            ParseError(Cp1251::FromUtf8("[Раздел]\r\nЁЖ=1\r\nёж=2\r\n")));
}

TEST(ClassDescriptorTest, LooksUpNamesWithoutRegardToCase) {
  const auto descriptor = ParseClassDescriptor(
      "Cls", Cp1251::FromUtf8("[catQuestion]\r\nViewerClass=Form\r\n[Раздел]\r\nЁлка=1\r\n"),
      TFakeResources());
  const TCategoryDescriptor& question = descriptor->GetCategory("CATQUESTION");
  EXPECT_EQ("Form", question.GetProperty("viewerclass").Value());
  // Find and Get must give the same object, not a copy. For a name that is absent, Find returns
  // null, where Get throws as the next test shows.
  EXPECT_EQ(&question, descriptor->FindCategory("catquestion"));
  const TCategoryDescriptor* russian = descriptor->FindCategory(Cp1251::FromUtf8("РАЗДЕЛ"));
  ASSERT_NE(nullptr, russian);
  EXPECT_NE(nullptr, russian->FindProperty(Cp1251::FromUtf8("ёлка")));
  EXPECT_EQ(nullptr, descriptor->FindCategory("catModifier"));
  EXPECT_EQ(nullptr, question.FindProperty("Title"));
}

TEST(ClassDescriptorTest, MissingCategoryOrPropertyIsAnError) {
  const auto descriptor = ParseClassDescriptor(
      "TestQuestion", "[catQuestion]\r\nViewerClass=Form\r\n", TFakeResources());
  try {
    // The name goes in as 1251 and must appear in the message as UTF-8.
    descriptor->GetCategory(Cp1251::FromUtf8("catНет"));
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ("Class \"TestQuestion\" is not associated with category \"catНет\".", e.what());
  }
  try {
    descriptor->GetCategory("catQuestion").GetProperty("EditorClass");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ("Property \"EditorClass\" not found in category \"catQuestion\".", e.what());
  }
}

TEST(ClassDescriptorTest, IndexOutsideTheListFailsTheInternalCheck) {
  const auto descriptor = ParseClassDescriptor("Cls", "[a]\r\nx=1\r\n", TFakeResources());
  // The list has one entry, so 0 is the sole valid index; 1 and -1 are the nearest values outside
  // it on either side.
  EXPECT_THROW(descriptor->Categories(1), EAssertionFailed);
  EXPECT_THROW(descriptor->Categories(-1), EAssertionFailed);
  EXPECT_THROW(descriptor->Categories(0).Properties(1), EAssertionFailed);
  EXPECT_THROW(descriptor->Categories(0).Properties(-1), EAssertionFailed);
}

TEST(ClassDescriptorTest, ReadsTheClassInfoResourceOfTheName) {
  TFakeResources resources;
  resources.Add("CLASSINFO", "KVTEST", "[catCreatable]\r\n");
  // The resource is stored under an upper-case name, yet the descriptor must carry the name as
  // requested, "kvTest", which the next line checks.
  EXPECT_EQ("[catCreatable]\n", Render(*ReadClassDescriptor("kvTest", resources)));
  EXPECT_EQ("kvTest", ReadClassDescriptor("kvTest", resources)->Name());
  try {
    ReadClassDescriptor("kvArcTest", resources);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ("Resource kvArcTest not found", e.what());
  }
}

}  // namespace
}  // namespace kv
