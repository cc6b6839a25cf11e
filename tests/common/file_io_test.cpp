/*
 * Runs WriteAllAt and ReadAllAt on a real file of ten bytes, then on descriptors that cannot serve
 * them. Both take their own offset, so the tests also check that the descriptor's file position
 * stays at 0. Failures come back as a Status with the system's error number, and a file that ends
 * too soon counts as one.
 */
#include "common/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

class FileAtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each digit is its own offset, so four bytes from 3 must read "3456". The file is written
    // before it is opened, since the flags do not ask for its creation.
    dir.Write("records", "0123456789");
    file = Opened(O_RDWR);
    ASSERT_TRUE(file);
  }
  OpenFile Opened(int flags) const {
    Result<OpenFile> opened = files.Open(dir / "records", flags);
    // A failed open gives an empty OpenFile, which the callers' assertions catch.
    return opened.ok() ? std::move(*opened) : OpenFile();
  }
  // Moving by 0 from the current place tells the position without changing it.
  off_t Position() const { return ::lseek(file.fd(), 0, SEEK_CUR); }

  FileSystem& files = testing::RealFiles();
  testing::TempDir dir;
  OpenFile file;
};

TEST_F(FileAtTest, WritesAtTheOffsetAndLeavesTheFilePositionAlone) {
  EXPECT_TRUE(WriteAllAt(files, file, "ab", 4).ok());
  EXPECT_TRUE(WriteAllAt(files, file, "XYZ", 12).ok());  // past the end: the gap reads as zeros
  // Offset 4 replaces "45"; the write at 12 leaves bytes 10 and 11 as zeros and ends at 15. The
  // length is given because the text would otherwise stop at its first zero.
  EXPECT_EQ(dir.Read("records"), std::string("0123ab6789\0\0XYZ", 15));
  EXPECT_EQ(Position(), 0);
}

struct ReadAtCase {
  const char* name;
  off_t offset;
  std::size_t count;
  int error;
  std::string bytes;  // when error is 0
};

class ReadAllAtTest : public FileAtTest, public ::testing::WithParamInterface<ReadAtCase> {};

TEST_P(ReadAllAtTest, ReadsAllOrTellsWhy) {
  const ReadAtCase& c = GetParam();
  // The filler shows up in the comparison if a read claims success without filling the buffer.
  std::string got(c.count, '?');
  const Status read = ReadAllAt(files, file, got.data(), c.count, static_cast<uint64_t>(c.offset));
  EXPECT_EQ(read.errorNumber(), c.error);
  // A file that ends before the bytes asked for is not what its reader expects of it.
  if (c.error == EIO) {
    EXPECT_EQ(read.code(), StatusCode::Damaged);
  }
  if (c.error == 0) {
    EXPECT_EQ(got, c.bytes);
  }
  EXPECT_EQ(Position(), 0);
}

// Four bytes from 7 would need eleven, one more than there are. Reading none at offset 10
// succeeds, as no byte is missing.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ReadAllAtTest,
    ::testing::Values(ReadAtCase{"Within", 3, 4, 0, "3456"}, ReadAtCase{"UpToTheEnd", 6, 4, 0, "6789"},
                      ReadAtCase{"Nothing", 10, 0, 0, ""}, ReadAtCase{"OneBytePastTheEnd", 7, 4, EIO, ""},
                      ReadAtCase{"FromTheEnd", 10, 1, EIO, ""}, ReadAtCase{"FarBeyond", 1000, 4, EIO, ""}),
    [](const ::testing::TestParamInfo<ReadAtCase>& param) { return std::string(param.param.name); });

TEST_F(FileAtTest, FailuresGiveTheSystemsErrorNumber) {
  // Each descriptor lacks the right that the call on it needs, which the system answers with
  // EBADF.
  OpenFile readOnly = Opened(O_RDONLY);
  OpenFile writeOnly = Opened(O_WRONLY);
  ASSERT_TRUE(readOnly && writeOnly);
  char byte = 0;
  const Status write = WriteAllAt(files, readOnly, "x", 0);
  EXPECT_EQ(write.errorNumber(), EBADF);
  EXPECT_EQ(write.path(), dir / "records") << "a failure names its file";
  EXPECT_EQ(ReadAllAt(files, writeOnly, &byte, 1, 0).errorNumber(), EBADF);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // A pipe has no offsets, so reading or writing at one gives ESPIPE. Each OpenFile takes over its
  // end and closes it.
  OpenFile pipeRead{UniqueFd(ends[0]), "pipe"};
  OpenFile pipeWrite{UniqueFd(ends[1]), "pipe"};
  EXPECT_EQ(ReadAllAt(files, pipeRead, &byte, 1, 0).errorNumber(), ESPIPE);
  EXPECT_EQ(WriteAllAt(files, pipeWrite, "x", 0).errorNumber(), ESPIPE);
  EXPECT_EQ(dir.Read("records"), "0123456789");
}

}  // namespace
}  // namespace kestrine
