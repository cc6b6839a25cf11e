// A path in a message: a control byte in a file name shows as \xNN, never raw, wherever the
// path goes (a status's text, a log line, kestrine-admin's output).
#include "common/path_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/status.h"

namespace kestrine {
namespace {

struct PathCase {
  const char* name;
  std::string path;
  std::string shown;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class PathTextTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTextTest, ShowsEachControlByteAsItsNumber) {
  EXPECT_EQ(PathText(GetParam().path), GetParam().shown);
  const Status failed = Status::FromErrorNumber(ENOENT, GetParam().path, "open");
  EXPECT_EQ(failed.Text(), GetParam().shown + ": open: No such file or directory");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathTextTest,
    ::testing::Values(PathCase{"Plain", "/bbs/doors/kestrine/KESTUSER.DAT", "/bbs/doors/kestrine/KESTUSER.DAT"},
                      PathCase{"EscapeSequence", "/bbs/\x1b[2J\x1b]0;owned\x07/KESTSTEP.JNL",
                               "/bbs/\\x1b[2J\\x1b]0;owned\\x07/KESTSTEP.JNL"},
                      PathCase{"LineEnds", "a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
                      PathCase{"FirstAndLastControlBytes", "\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
                      // UTF-8 letters and code page 437 bytes are the sysop's names, shown as they are.
                      PathCase{"BytesFromSpaceUp", "caf\xc3\xa9 \x80\xff~", "caf\xc3\xa9 \x80\xff~"}),
    [](const ::testing::TestParamInfo<PathCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kestrine
