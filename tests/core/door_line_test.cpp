// Whole calls of the real door program on a real pseudo-terminal line, the test playing the
// caller at the far end, as a BBS would hand the door its modem.
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>

#include "door/players/player_file_lock.h"
#include "door/terminal/host_terminal.h"
#include "tests/support/held_lock.h"
#include "tests/support/door_line.h"
#include "tests/support/door_rig.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kRecordSize = 78;
using Real48Bytes = std::array<uint8_t, 6>;

// Real48 values written out by hand: exponent byte (bias 129), then the mantissa from its
// lowest byte up, the sign in the top bit of the last byte.
constexpr Real48Bytes kZero{0, 0, 0, 0, 0, 0};
constexpr Real48Bytes kOne{0x81, 0, 0, 0, 0, 0};
constexpr Real48Bytes k40{0x86, 0, 0, 0, 0, 0x20};
constexpr Real48Bytes k250{0x88, 0, 0, 0, 0, 0x7A};
constexpr Real48Bytes k500{0x89, 0, 0, 0, 0, 0x7A};
constexpr Real48Bytes k1000{0x8A, 0, 0, 0, 0, 0x7A};
constexpr Real48Bytes k2000{0x8B, 0, 0, 0, 0, 0x7A};
constexpr Real48Bytes kMinus15{0x84, 0, 0, 0, 0, 0xF0};

// One player file record, field by field as the file lays it out.
struct Record {
  int16_t number = 1;
  std::string name;
  Real48Bytes bank = k500;
  int16_t minutesLeft = 0;
  std::string lastDate;
  uint16_t gamesPlayed = 1;
  uint16_t handsPlayed = 1;
  uint16_t handsWon = 1;
  Real48Bytes largestWin = kOne;
  Real48Bytes largestLoss = kZero;
  uint8_t reserved = 0;
  Real48Bytes challengeEarnings = kZero;
};

void PutWord(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutReal(std::string& out, const Real48Bytes& value) {
  for (uint8_t byte : value) out.push_back(static_cast<char>(byte));
}

std::string Bytes(const Record& record) {
  std::string out;
  PutWord(out, static_cast<uint16_t>(record.number));
  out.push_back(36);
  out += record.name;
  out.resize(2 + 37, '\0');
  PutReal(out, record.bank);
  PutWord(out, static_cast<uint16_t>(record.minutesLeft));
  out.push_back(static_cast<char>(record.lastDate.size()));
  out += record.lastDate;
  out.resize(47 + 6, '\0');
  PutWord(out, record.gamesPlayed);
  PutWord(out, record.handsPlayed);
  PutWord(out, record.handsWon);
  PutReal(out, record.largestWin);
  PutReal(out, record.largestLoss);
  out.push_back(static_cast<char>(record.reserved));
  PutReal(out, record.challengeEarnings);
  return out;
}

// minutesLeft of a record as the file holds it.
int MinutesLeftIn(const std::string& record) {
  return static_cast<int16_t>(static_cast<uint8_t>(record.at(45)) | static_cast<uint8_t>(record.at(46)) << 8);
}

// The bytes of lastDate past its length mean nothing; they are blanked for a comparison.
std::string WithoutDateTail(std::string record) {
  const std::size_t length = static_cast<uint8_t>(record.at(47));
  for (std::size_t at = 48 + length; at < 53; ++at) record.at(at) = '\0';
  return record;
}

// Bytes as hexadecimal pairs, so that a mismatch in a record reads field by field.
std::string Hex(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02x ", static_cast<uint8_t>(bytes[at]));
    out += pair;
    if (at % 26 == 25) out += '\n';
  }
  return out;
}

// The minutes the status panel shows at Time Left (column 21, row 10).
int TimeLeftShown(CallerScreen& screen) {
  const std::string text = screen.Text(21, 10, 12);
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    ADD_FAILURE() << "no minutes at Time Left: \"" << text << "\"\n" << screen.Dump();
    return -1;
  }
}

// The sample configuration: LIMIT 30 a day, 500 to start with; the sample drop file's caller
// is LOCAL PLAYER with 60 minutes from the BBS.
constexpr int kDailyLimit = 30;

TEST(DoorOnALine, ANewCallerSignsOnQuitsAndIsSavedByteForByte) {
  BbsDirectory bbs;
  bbs.SetCaller("LOCAL", "PLAYER", 60);
  const std::string dayBefore = TodayText();
  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
  const int shown = TimeLeftShown(door.screen());
  EXPECT_TRUE(shown == kDailyLimit || shown == kDailyLimit - 1) << shown;
  EXPECT_EQ(door.screen().Text(18, 8, 10), "     10.00") << door.screen().Dump();

  ASSERT_TRUE(QuitFromMainMenu(door));
  EXPECT_NE(door.received().find("Now Returning you to \x1b[32m" + bbs.BbsName() + " "), std::string::npos);

  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), kRecordSize);
  Record expected;
  expected.number = 1;
  expected.name = "Local Player";
  expected.bank = k500;
  // What the panel showed, or a minute less when one ran out between the two readings.
  const int minutes = MinutesLeftIn(saved);
  EXPECT_TRUE(minutes == shown || minutes == shown - 1) << minutes << " saved, " << shown << " shown";
  expected.minutesLeft = static_cast<int16_t>(minutes);
  const std::string dayAfter = TodayText();
  expected.lastDate = saved.substr(48, static_cast<uint8_t>(saved[47])) == dayAfter ? dayAfter : dayBefore;
  EXPECT_EQ(Hex(saved), Hex(Bytes(expected)));
  EXPECT_TRUE(bbs.Exists("KESTCHAL.POK"));
  EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall);
}

// Every node of a BBS plays at once: the files are locked only while they are read or
// replaced, and a new caller's record, and so his number, is on the disk from his sign-on.
TEST(DoorOnALine, TwoNodesPlayAtOnceAndEachNewCallerKeepsANumberOfHisOwn) {
  BbsDirectory bbs;
  bbs.SetCaller("LOCAL", "PLAYER", 60);
  DoorLine first(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(first, CallerKind::New));
  bbs.SetCaller("JOHN", "SMITH", 60);
  DoorLine second(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(second, CallerKind::New)) << second.screen().Dump();
  EXPECT_EQ(second.screen().Text(24, 6, 1), "2") << "two players on the main screen";

  ASSERT_TRUE(QuitFromMainMenu(second));
  ASSERT_TRUE(QuitFromMainMenu(first));
  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), 2 * kRecordSize) << "neither save threw the other's player away";
  EXPECT_EQ(saved.substr(0, 15), std::string("\x01\x00\x24Local Player", 15));
  EXPECT_EQ(saved.substr(kRecordSize, 13), std::string("\x02\x00\x24John Smith", 13));
  EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall);
}

// One caller, one node: the second line is turned away without a file touched, and a call
// that was killed frees its caller at once.
TEST(DoorOnALine, TheSameCallerOnASecondLineIsTurnedAwayUntilTheFirstCallIsGone) {
  BbsDirectory bbs;
  bbs.SetCaller("LOCAL", "PLAYER", 60);
  DoorLine first(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(first, CallerKind::New));
  const std::string players = bbs.Read("KESTUSER.DAT");

  DoorLine second(bbs.path());
  ASSERT_TRUE(PassAnsiNoticeAndTitle(second));
  ASSERT_TRUE(second.ReadUntil(" Returning you to " + bbs.BbsName()));
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_EQ(second.screen().Text(1, 10, 80),
            "          You are already playing on another line.                              ");
  EXPECT_EQ(bbs.Read("KESTUSER.DAT"), players);
  EXPECT_NE(bbs.Read("kestrine.log").find("Local Player: already playing on another line; caller handed back"),
            std::string::npos);

  first.Kill();
  DoorLine third(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(third, CallerKind::Known)) << third.screen().Dump();
  ASSERT_TRUE(QuitFromMainMenu(third));
  EXPECT_EQ(bbs.Read("KESTUSER.DAT").size(), kRecordSize);
}

TEST(DoorOnALine, AKnownCallerGetsANewDaysAllowanceAndOneMoreGame) {
  BbsDirectory bbs;
  bbs.SetCaller("JOHN", "SMITH", 20);  // fewer minutes from the BBS than the daily limit
  // Three days back is another day whatever the clocks do at a change of summer time.
  const std::string earlier = DateText(std::time(nullptr) - 3 * 24 * 60 * 60);
  Record ann{.number = 1, .name = "Ann Lee", .bank = k2000, .minutesLeft = 12, .lastDate = earlier,
             .gamesPlayed = 9, .handsPlayed = 40, .handsWon = 11};
  Record john{.number = 2,
              .name = "John Smith",
              .bank = k1000,
              .minutesLeft = 3,
              .lastDate = earlier,
              .gamesPlayed = 4,
              .handsPlayed = 17,
              .handsWon = 6,
              .largestWin = k250,
              .largestLoss = k40,
              .reserved = 0x5A,
              .challengeEarnings = kMinus15};
  bbs.Write("KESTUSER.DAT", Bytes(ann) + Bytes(john));

  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::Known));
  const int shown = TimeLeftShown(door.screen());
  EXPECT_TRUE(shown == 20 || shown == 19) << shown;
  ASSERT_TRUE(QuitFromMainMenu(door));

  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), 2 * kRecordSize);
  EXPECT_EQ(Hex(saved.substr(0, kRecordSize)), Hex(Bytes(ann))) << "the other player comes back as he was";
  const std::string savedJohn = saved.substr(kRecordSize);
  const int minutes = MinutesLeftIn(savedJohn);
  EXPECT_TRUE(minutes == shown || minutes == shown - 1) << minutes << " saved, " << shown << " shown";
  john.gamesPlayed = 5;
  john.minutesLeft = static_cast<int16_t>(minutes);
  john.lastDate = TodayText();
  EXPECT_EQ(Hex(WithoutDateTail(savedJohn)), Hex(WithoutDateTail(Bytes(john))));
}

TEST(DoorOnALine, ASecondCallTheSameDayFindsThePlayerWithTheMinutesHeLeft) {
  BbsDirectory bbs;
  int leftAfterFirst = 0;
  {
    DoorLine first(bbs.path());
    ASSERT_TRUE(SignOnToMainMenu(first, CallerKind::New));
    ASSERT_TRUE(QuitFromMainMenu(first));
    const std::string saved = bbs.Read("KESTUSER.DAT");
    ASSERT_EQ(saved.size(), kRecordSize);
    leftAfterFirst = MinutesLeftIn(saved);
  }
  // The BBS now allows fewer minutes, but the day's allowance was settled by the first call.
  bbs.SetCaller("LOCAL", "PLAYER", 10);
  DoorLine second(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(second, CallerKind::Known));
  const int shown = TimeLeftShown(second.screen());
  EXPECT_TRUE(shown == leftAfterFirst || shown == leftAfterFirst - 1) << shown << " shown, " << leftAfterFirst;
  ASSERT_TRUE(QuitFromMainMenu(second));

  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), kRecordSize) << "the same player, not a new one";
  EXPECT_EQ(static_cast<uint8_t>(saved[0]), 1) << "his number";
  EXPECT_EQ(static_cast<uint8_t>(saved[53]), 2) << "gamesPlayed";
}

// The ways a call ends in the main menu without the quit question: the caller drops the line,
// or the BBS signals the door that the caller has gone or the node is shutting down.
struct Leaving {
  const char* name;
  int signal;  // 0: the caller hangs up
};

void PrintTo(const Leaving& leaving, std::ostream* os) { *os << leaving.name; }

class DoorLeftInTheMainMenu : public ::testing::TestWithParam<Leaving> {};

TEST_P(DoorLeftInTheMainMenu, EndsWithinFiveSecondsAndSavesThePlayer) {
  BbsDirectory bbs;
  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
  ASSERT_EQ(bbs.Read("KESTUSER.DAT").size(), 78u) << "the new caller's record is saved at sign-on";

  if (GetParam().signal == 0) {
    door.HangUp();
  } else {
    door.Signal(GetParam().signal);
  }
  EXPECT_EQ(door.WaitForExit(5s), 0) << "BBS software kills a door 5 seconds after the hang-up";

  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), kRecordSize);
  EXPECT_EQ(saved.substr(2, 13), std::string("\x24Local Player", 13));
  EXPECT_TRUE(bbs.Exists("KESTCHAL.POK"));
  EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall);
  if (GetParam().signal != 0) {
    // The line itself is still up: the door put back the settings it found.
    std::optional<termios> after = door.LineSettings();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->c_lflag, door.settingsBefore().c_lflag);
    EXPECT_EQ(after->c_iflag, door.settingsBefore().c_iflag);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, DoorLeftInTheMainMenu,
                         ::testing::Values(Leaving{"CallerHangsUp", 0}, Leaving{"Sighup", SIGHUP},
                                           Leaving{"Sigterm", SIGTERM}, Leaving{"Sigint", SIGINT},
                                           Leaving{"Sigquit", SIGQUIT}),
                         [](const ::testing::TestParamInfo<Leaving>& way) { return std::string(way.param.name); });

TEST(DoorOnALine, AStopSignalLeavesTheCallRunning) {
  BbsDirectory bbs;
  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
  door.Signal(SIGTSTP);
  door.Send("T");  // Top Winners: a door that had stopped would not answer
  EXPECT_TRUE(door.ReadUntil("Press Enter to Continue"));
  door.Send("\r");
  ASSERT_TRUE(QuitFromMainMenu(door));
}

TEST(DoorOnALine, XAtTheAnsiNoticeHandsTheCallerBackWithoutTouchingAFile) {
  for (const char* key : {"X", "x"}) {
    SCOPED_TRACE(key);
    BbsDirectory bbs;
    const std::string players = bbs.Read("KESTUSER.DAT");
    const std::string challenges = bbs.Read("KESTCHAL.POK");
    DoorLine door(bbs.path());
    ASSERT_TRUE(door.ReadUntil("Press Any Key To Continue or hit \"X\" to exit...\r"));
    terminal::SystemClock clock;
    // A caller reading the notice keeps no other line from playing.
    EXPECT_TRUE(TakeLock(bbs.path(), clock, 0).has_value());

    door.Send(key);
    EXPECT_TRUE(door.ReadUntil(" Returning you to " + bbs.BbsName()));
    EXPECT_EQ(door.WaitForExit(), 0);
    EXPECT_EQ(bbs.Read("KESTUSER.DAT"), players);
    EXPECT_EQ(bbs.Read("KESTCHAL.POK"), challenges);
    std::vector<std::string> names = BbsDirectory::kNamesAfterACall;
    std::erase(names, "kestcall.lck");  // a call marks itself at the player lookup
    EXPECT_EQ(bbs.Names(), names);
    EXPECT_EQ(door.received().find("Thanks for playing"), std::string::npos) << "not the end of a call";
    EXPECT_TRUE(TakeLock(bbs.path(), clock, 0).has_value());
  }
}

TEST(DoorOnALine, EightBitBytesCrossTheLineBothWaysUnchanged) {
  BbsDirectory bbs;
  std::string high;
  for (int value = 0x80; value <= 0xFF; ++value) high.push_back(static_cast<char>(value));
  bbs.Write("OPEN.POK", "\x1b[2JCode page 437 on the line:\r\n" + high + "\r\nPress a key\r\n");
  DoorLine door(bbs.path());
  // Typed at the bet prompt, the bytes are left out of the answer, and so not echoed: a line
  // that stripped the eighth bit would turn them into letters and digits, echoed and kept, and
  // spoil the bet.
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New, high + "10\r"));
  const std::string& received = door.received();
  EXPECT_NE(received.find(high + "\r\n"), std::string::npos) << "the welcome text as the file holds it";
  const std::size_t prompt = received.find(" -> ", received.find("Enter amount to bet on each hand"));
  ASSERT_NE(prompt, std::string::npos);
  const std::string echoed = Without(received.substr(prompt + 4), "\x1b[37;1m");
  EXPECT_EQ(echoed.substr(0, 3), "10\r");
  EXPECT_EQ(door.screen().Text(18, 8, 10), "     10.00") << door.screen().Dump();
  ASSERT_TRUE(QuitFromMainMenu(door));
}

TEST(DoorOnALine, XoffFromTheCallerHoldsTheDoorsOutputUntilXon) {
  BbsDirectory bbs;
  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
  door.Send("\x13R");  // XOFF, then Refresh Screen
  EXPECT_FALSE(door.ReadUntil("\x1b[2J", 1s)) << "output went on after XOFF";
  door.Send("\x11");
  EXPECT_TRUE(door.ReadUntil("\x1b[2J"));
  EXPECT_TRUE(door.ReadUntil("\x1b[31;1;42m\x1b[36mD")) << "the refreshed screen, back in the menu";
  ASSERT_TRUE(QuitFromMainMenu(door));
}

TEST(DoorOnALine, MakesTheCookedLineRawAndPutsItBackAtTheEnd) {
  BbsDirectory bbs;
  DoorLine door(bbs.path());
  const termios before = door.settingsBefore();
  ASSERT_NE(before.c_lflag & ECHO, 0u) << "the line starts cooked";
  ASSERT_NE(before.c_iflag & ISTRIP, 0u);
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));

  std::optional<termios> during = door.LineSettings();
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(during->c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(during->c_iflag & (ISTRIP | IXON | IXOFF | ICRNL | INLCR | IGNCR), 0u);
  EXPECT_EQ(during->c_oflag & OPOST, 0u);
  EXPECT_EQ(during->c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));

  ASSERT_TRUE(QuitFromMainMenu(door));
  std::optional<termios> after = door.LineSettings();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->c_iflag, before.c_iflag);
  EXPECT_EQ(after->c_oflag, before.c_oflag);
  EXPECT_EQ(after->c_lflag, before.c_lflag);
  // All but hang-up-on-close, which the door leaves off so that the line stays up for the BBS.
  EXPECT_EQ(after->c_cflag, before.c_cflag & ~static_cast<tcflag_t>(HUPCL));
  EXPECT_EQ(cfgetospeed(&*after), cfgetospeed(&before));
  EXPECT_EQ(cfgetispeed(&*after), cfgetispeed(&before));
  for (std::size_t i = 0; i < NCCS; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after->c_cc[i], before.c_cc[i]);
  }
}

}  // namespace
}  // namespace kestrine::testing
