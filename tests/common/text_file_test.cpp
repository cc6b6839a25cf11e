/*
 * Checks the splitting of text into lines, first on strings in memory and then on real files in a
 * temporary directory. ReadFileBytes must return the contents untouched, while ReadTextLines
 * applies the rules of SplitTextLines: Ctrl-Z ends the text and overlong lines are cut.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string contents;
  std::size_t maxLength;
  Lines lines;
};

// A line end closes a line and does not open another, so "a\r\n" is one line and "\r\n" one empty
// line. CR LF is a single end, but LF CR is two. The literal after \x1A is split because def would
// be read as more hex digits, and the s suffix keeps the bytes after a zero.
const SplitCase kSplitCases[] = {
    {"empty file", "", 255, {}},
    {"one line without an end", "a", 255, {"a"}},
    {"one line", "a\r\n", 255, {"a"}},
    {"an empty second line", "a\r\n\r\n", 255, {"a", ""}},
    {"only a line end", "\r\n", 255, {""}},
    {"Linux line ends", "a\nb\n", 255, {"a", "b"}},
    {"old Mac line ends", "a\rb\r", 255, {"a", "b"}},
    {"LF then CR is two ends", "a\n\rb", 255, {"a", "", "b"}},
    {"CR CR LF is two ends", "a\r\r\nb", 255, {"a", "", "b"}},
    {"mixed ends", "a\r\nb\nc\rd", 255, {"a", "b", "c", "d"}},
    {"blanks are kept", "  a  \r\n\t\r\n", 255, {"  a  ", "\t"}},
    {"Ctrl-Z ends the file", "abc\x1A" "def\r\nghi\r\n", 255, {"abc"}},
    {"Ctrl-Z after the last line", "a\r\n\x1A", 255, {"a"}},
    {"Ctrl-Z first", "\x1A\r\n", 255, {}},
    {"long lines are cut, the rest skipped", "abcdef\r\nxy\r\n", 3, {"abc", "xy"}},
    {"a cut line without an end", "abcdef", 3, {"abc"}},
    {"zero bytes stay", "a\0b\r\n"s, 255, {"a\0b"s}},
    {"other control bytes stay", "\x01\x07\x1B[0m\r\n", 255, {"\x01\x07\x1B[0m"}},
};

TEST(SplitTextLines, SplitsAtEveryKindOfLineEnd) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitTextLines(c.contents, c.maxLength), c.lines);
  }
}

TEST(SplitTextLines, CutsAtTheGivenLengthOnly) {
  // Of the 300 x's the last 45 are dropped and do not become a line of their own; the 255 y's just
  // fit.
  std::string longLine(300, 'x');
  Lines lines = SplitTextLines(longLine + "\r\n" + std::string(255, 'y') + "\r\n", 255);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], std::string(255, 'y'));
}

class ReadFileTest : public ::testing::Test {
 protected:
  FileSystem& files = testing::RealFiles();
  testing::TempDir dir;
};

TEST_F(ReadFileTest, ReadsEveryByte) {
  std::string bytes = "a\0\x1A\xFF\r\n"s;
  dir.Write("data.bin", bytes);
  EXPECT_EQ(ReadFileBytes(files, dir / "data.bin").value(), bytes);
  // The same six bytes read as text stop at \x1A, leaving the a and the zero byte.
  EXPECT_EQ(ReadTextLines(files, dir / "data.bin", 255).value(), Lines{"a\0"s});
}

TEST_F(ReadFileTest, TellsWhyAFileCannotBeRead) {
  const Status missing = ReadFileBytes(files, dir / "missing").status();
  EXPECT_EQ(missing.code(), StatusCode::NotFound);
  EXPECT_EQ(missing.errorNumber(), ENOENT);
  EXPECT_EQ(missing.path(), dir / "missing");
  EXPECT_EQ(missing.Text(), (dir / "missing").string() + ": open: No such file or directory");
  // A directory exists, so its error number must differ from that of a missing file.
  EXPECT_EQ(ReadFileBytes(files, dir.path()).status().errorNumber(), EISDIR);
  EXPECT_EQ(ReadTextLines(files, dir / "missing", 255).status().code(), StatusCode::NotFound);
}

}  // namespace
}  // namespace kestrine
