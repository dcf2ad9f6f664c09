/*
 * Checks a read-only stream over real files on disk: reading, seeking, size, independent readers
 * and the exact error texts. Each test that needs contents writes them to a TempFile, opens a
 * stream on its path and compares what comes back with the original string. The refused calls are
 * followed by a look at the stream, which must still be usable from where it stood.
 */
#include "persist/ReadOnlyFileStream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "persist/Exception.h"
#include "persist/StreamIO.h"

namespace kv {
namespace {

// A temporary file with known contents, removed at the end of the test.
class TempFile {
 public:
  // mkstemp fills in the XXXXXX in place, so the path has to be a writable array and is stored
  // only afterwards. The checks are EXPECT because the fatal ASSERT forms cannot be used in a
  // constructor.
  explicit TempFile(const std::string& contents) {
    char path[] = "/tmp/kv-file-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(static_cast<ssize_t>(contents.size()), write(fd, contents.data(), contents.size()));
    close(fd);
    path_ = path;
  }
  // A stream declared after the TempFile is destroyed first, so it is closed by the time the file
  // is removed.
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The term i * 13 alone would repeat every 256 bytes; adding i / 256 shifts each block by one.
// Byte 0 is 0 and byte 256 is 1, so data read from a wrong block is noticed.
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 13 + i / 256);
  return bytes;
}

TEST(ReadOnlyFileStreamTest, ReadsSeeksAndKnowsItsSize) {
  const std::string bytes = Pattern(100000);
  TempFile file(bytes);
  TReadOnlyFileStream stream(file.Path());
  EXPECT_EQ(100000, stream.Size());
  EXPECT_EQ(0, stream.Position());

  std::string buffer(70000, '\0');
  EXPECT_EQ(70000, stream.Read(buffer.data(), 70000));  // a large read comes back whole
  EXPECT_EQ(bytes.substr(0, 70000), buffer);
  // Only 100000 - 70000 = 30000 bytes are left. The rest of the buffer keeps old data, so just its
  // first 30000 bytes are compared.
  EXPECT_EQ(30000, stream.Read(buffer.data(), 70000));  // short only at the end
  EXPECT_EQ(bytes.substr(70000), buffer.substr(0, 30000));
  EXPECT_EQ(0, stream.Read(buffer.data(), 1));

  EXPECT_EQ(99990, stream.Seek(-10, TSeekOrigin::End));
  EXPECT_EQ(bytes.substr(99990), ReadRest(stream));
  EXPECT_EQ(12345, stream.Seek(12345, TSeekOrigin::Beginning));
  EXPECT_EQ(12300, stream.Seek(-45, TSeekOrigin::Current));
  EXPECT_EQ(bytes.substr(12300, 4), ReadBytes(stream, 4));

  // Beyond the end is a valid position with nothing to read.
  EXPECT_EQ(200000, stream.Seek(200000, TSeekOrigin::Beginning));
  EXPECT_EQ(0, stream.Read(buffer.data(), 1));
  // Seeking past the end must not change the reported size.
  EXPECT_EQ(100000, stream.Size());
}

TEST(ReadOnlyFileStreamTest, SeveralReadersShareTheFile) {
  TempFile file("0123456789");
  TReadOnlyFileStream first(file.Path());
  TReadOnlyFileStream second(file.Path());
  EXPECT_EQ("0123", ReadBytes(first, 4));
  // The second stream starts at 0 although the first has already read four bytes: each has its own
  // position.
  EXPECT_EQ("01", ReadBytes(second, 2));
  EXPECT_EQ("456789", ReadRest(first));
}

TEST(ReadOnlyFileStreamTest, WritingAndResizingAreInvalid) {
  TempFile file("abc");
  TReadOnlyFileStream stream(file.Path());
  for (const bool resize : {false, true}) {
    try {
      if (resize)
        stream.SetSize(1);
      else
        stream.Write("x", 1);
      ADD_FAILURE() << resize;
    } catch (const EStreamError& e) {
      EXPECT_STREQ("Invalid stream operation", e.what());
    }
  }
  // Neither refused call moved the position or touched the contents.
  EXPECT_EQ("abc", ReadRest(stream));
}

TEST(ReadOnlyFileStreamTest, SeekBeforeTheStartFails) {
  TempFile file("abc");
  TReadOnlyFileStream stream(file.Path());
  stream.SetPosition(2);
  try {
    // 2 - 3 gives -1, which the system rejects; the position must still be 2 afterwards.
    stream.Seek(-3, TSeekOrigin::Current);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ("Cannot seek in file \"" + file.Path() + "\": Invalid argument", e.what());
  }
  EXPECT_EQ(2, stream.Position());
}

// On Linux a directory can be opened for reading without an error, so "/tmp" checks that it is
// refused at opening and not at the first read.
TEST(ReadOnlyFileStreamTest, OpenErrorsNameThePathAndTheReason) {
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {"/nonexistent-kv-dir/файл.exe",
       "Cannot open file \"/nonexistent-kv-dir/файл.exe\": No such file or directory"},
      {"/tmp", "Cannot open file \"/tmp\": Is a directory"},
      {"", "Cannot open file \"\": No such file or directory"},
  };
  for (const auto& c : cases) {
    try {
      TReadOnlyFileStream stream(c.path);
      ADD_FAILURE() << c.path;
    } catch (const EFileOpenError& e) {
      EXPECT_EQ(c.message, e.what());
    }
  }
}

}  // namespace
}  // namespace kv
