// How a drop file's kind is told from its first line, whatever the file is called.
#include "common/drop_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrine {
namespace {

// The first line tells the kind; a DORINFO1.DEF's first line is the BBS's name.
struct KindCase {
  // Ends the generated test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::vector<std::string> lines;
  DropKind kind;
};

// GoogleTest finds this by the argument's type and shows a failing case by its name instead of its
// raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class DropKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(DropKindTest, IsToldFromTheFirstLine) { EXPECT_EQ(DropKindOf(GetParam().lines), GetParam().kind); }

// Dorinfo is what remains when nothing else fits, even with no line at all. Door32 needs 0, 1 or 2
// alone on the line, blanks aside, so "3" and "2001" fall through. DoorSys needs a digit after COM
// in either case, the colon being optional; "COM:" and "COMPUTER CLUB" have none and count as a
// BBS's name.
INSTANTIATE_TEST_SUITE_P(FirstLines, DropKindTest,
                         ::testing::Values(KindCase{"Door32Local", {"0", "0", "0"}, DropKind::Door32},
                                           KindCase{"Door32SerialWithBlanks", {" 1 ", "3"}, DropKind::Door32},
                                           KindCase{"Door32Telnet", {"2"}, DropKind::Door32},
                                           KindCase{"NoCommTypeThree", {"3", "0"}, DropKind::Dorinfo},
                                           KindCase{"DoorSysLocal", {"COM0:"}, DropKind::DoorSys},
                                           KindCase{"DoorSysLowerCaseWithoutColon", {"com2"}, DropKind::DoorSys},
                                           KindCase{"DoorSysTwoDigits", {"COM12:"}, DropKind::DoorSys},
                                           KindCase{"NoPortNumber", {"COM:"}, DropKind::Dorinfo},
                                           KindCase{"BbsNameStartingWithCom", {"COMPUTER CLUB"}, DropKind::Dorinfo},
                                           KindCase{"BbsNameOfDigits", {"2001", "SYS"}, DropKind::Dorinfo},
                                           KindCase{"Empty", {}, DropKind::Dorinfo}),
                         [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrine
