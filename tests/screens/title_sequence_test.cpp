#include "door/screens/title_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "door/screens/pictures.h"
#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "door/terminal/exits.h"
#include "door/terminal/terminal.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_rig.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::screens {
namespace {

using testing::FakeLineDevice;
using testing::VirtualClock;

// The sysop's keyboard, which can have a key pressed while the title is being drawn: the
// key is there once the prompt's last line shows on the local screen.
class SysopKeyboard : public terminal::Keyboard {
 public:
  bool KeyWaiting() override {
    if (pressWhenPromptShows && !pressed_ && console != nullptr && console->screen().At(66, 23).glyph == 't') {
      pressed_ = true;
      waiting_ = true;
    }
    return waiting_;
  }
  uint8_t ReadKey() override {
    waiting_ = false;
    return 'x';
  }
  void Flush() override {
    ++flushes;
    waiting_ = false;
  }

  const terminal::LocalConsole* console = nullptr;
  bool pressWhenPromptShows = false;
  int flushes = 0;

 private:
  bool pressed_ = false, waiting_ = false;
};

// The caller's line; can have the caller type while a given text is the last thing sent.
class CallerLine : public FakeLineDevice {
 public:
  using FakeLineDevice::FakeLineDevice;
  std::size_t Write(const uint8_t* bytes, std::size_t count) override {
    const std::size_t taken = FakeLineDevice::Write(bytes, count);
    if (!typeAfter.empty() && sent.size() > afterSize && sent.ends_with(typeAfter)) {
      typeAfter.clear();
      SendNow("x");
    }
    return taken;
  }
  std::string typeAfter;   // the caller types once this has just been sent...
  std::size_t afterSize = 0;  // ...and more than this many bytes in all
};

std::string At(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The flash passes, colours by turns.
std::string Pass(int pass) {
  return At(19, 23) + (pass % 2 == 1 ? "\x1b[1;33m" : "\x1b[0;37m") + std::string(kFlashBlock);
}

class TitleSequenceTest : public ::testing::Test {
 protected:
  TitleSequenceTest() { keyboard.console = &console; }

  void Remote() {
    ASSERT_TRUE(port.OpenPort(1, 2400));
    terminal.SetLocalMode(false);
  }
  // What the caller received, once what is held for the line has gone.
  const std::string& Sent() {
    port.Flush();
    return line.sent;
  }
  std::string UpToFirstFlashByte() { return testing::WithHomeAfterClear(kTitlePicture) + At(19, 23) + "\x1b[1;33m" + kFlashBlock[0]; }

  VirtualClock clock;
  SysopKeyboard keyboard;
  CallerLine line{clock};
  terminal::ComPort port{line, clock, clock};
  terminal::LocalConsole console{keyboard, clock, clock, nullptr};
  terminal::Terminal terminal{console, port, clock, clock};
  Watchdog watchdog{terminal};
};

TEST_F(TitleSequenceTest, WithoutAKeyFlashesFourTimesAndReturns) {
  Remote();
  ShowTitleSequence(terminal, watchdog);
  EXPECT_EQ(Sent(), testing::WithHomeAfterClear(kTitlePicture) + Pass(1) + Pass(2) + Pass(3) + Pass(4));
  EXPECT_TRUE(port.portOpen());
  // Typed-ahead keys were flushed before the picture, and no key came after.
  EXPECT_EQ(keyboard.flushes, 1);
}

TEST_F(TitleSequenceTest, LocallyFlashesOnTheConsoleAlone) {
  terminal.SetLocalMode(true);
  ShowTitleSequence(terminal, watchdog);
  EXPECT_EQ(Sent(), "");
  // The last pass leaves the edges grey.
  EXPECT_EQ(console.screen().At(19, 23).glyph, 0xB0);
  EXPECT_EQ(console.screen().At(19, 23).attribute, 0x07);
  EXPECT_EQ(console.screen().At(62, 13).attribute, 0x07);
}

TEST_F(TitleSequenceTest, KeyPressedDuringThePictureStopsTheFlashAtOnce) {
  Remote();
  keyboard.pressWhenPromptShows = true;
  ShowTitleSequence(terminal, watchdog);
  EXPECT_EQ(Sent(), UpToFirstFlashByte() + " ");
  EXPECT_EQ(keyboard.flushes, 2);
  EXPECT_FALSE(keyboard.KeyWaiting());
}

TEST_F(TitleSequenceTest, CallersByteStopsTheFlashAndStaysForTheNextPrompt) {
  Remote();
  line.SendNow("y");
  ShowTitleSequence(terminal, watchdog);
  EXPECT_EQ(Sent(), UpToFirstFlashByte() + " ");
  uint8_t byte = 0;
  ASSERT_TRUE(port.TakeByte(byte));
  EXPECT_EQ(byte, 'y');
}

TEST_F(TitleSequenceTest, ByteArrivingInsideASequenceStopsOnceTheSequenceIsWhole) {
  // The blank sent on a key would otherwise land inside an unfinished escape sequence.
  Remote();
  const std::size_t escape = kFlashBlock.find('\x1b');
  ASSERT_NE(escape, std::string_view::npos);
  std::size_t end = escape + 2;
  while (!(kFlashBlock[end] >= 0x40 && kFlashBlock[end] <= 0x7E)) ++end;
  line.typeAfter = std::string(kFlashBlock.substr(0, escape + 2));
  line.afterSize = testing::WithHomeAfterClear(kTitlePicture).size();
  ShowTitleSequence(terminal, watchdog);
  EXPECT_EQ(Sent(), testing::WithHomeAfterClear(kTitlePicture) + At(19, 23) + "\x1b[1;33m" +
                           std::string(kFlashBlock.substr(0, end + 1)) + " ");
}

TEST_F(TitleSequenceTest, AStalledLineIsToldAfterThreeMinutes) {
  Remote();
  // The caller's side never takes the output: every byte waits out its drain time.
  line.outputPending = 1;
  EXPECT_EQ(ShowTitleSequence(terminal, watchdog), TitleOutcome::Stalled);
  EXPECT_GE(clock.MonotonicMs(), 180'000);
  // It ends at the first look after the deadline, in the first pass of the flash.
  const std::size_t flash = Sent().rfind(At(19, 23) + "\x1b[1;33m");
  ASSERT_NE(flash, std::string::npos);
  EXPECT_EQ(Sent().find("\x1b[0;37m", flash), std::string::npos);
}

TEST_F(TitleSequenceTest, ALineThatDropsEndsTheCallInThePassUnderWay) {
  Remote();
  clock.At(100, [this] {
    line.hungUp = true;
    line.carrier = false;
  });
  try {
    ShowTitleSequence(terminal, watchdog);
    ADD_FAILURE() << "the title ran on for a caller who had gone";
  } catch (const terminal::EndCallRequest& end) {
    EXPECT_EQ(end.reason, terminal::EndReason::LostCarrier);
  }
  EXPECT_LT(clock.MonotonicMs(), 400) << "the first pass had still to stand its time";
}

}  // namespace
}  // namespace kestrine::screens

namespace kestrine::screens {
namespace {

using testing::DoorRig;
using testing::Mode;

// The border's colour at the title's lower left corner: which pass is on the screen.
uint8_t BorderColour(const terminal::ScreenModel& screen) { return screen.At(19, 23).attribute; }
constexpr uint8_t kYellow = 0x0E, kGrey = 0x07;

class TitlePaceTest : public ::testing::TestWithParam<Mode> {};

TEST_P(TitlePaceTest, EachPassStandsAtLeast400Milliseconds) {
  DoorRig rig(GetParam());
  std::vector<uint8_t> seen;
  for (int64_t at : {200, 600, 1000, 1400}) rig.clock.At(at, [&] { seen.push_back(BorderColour(rig.LocalScreen())); });
  ShowTitleSequence(rig.terminal, rig.watchdog);
  EXPECT_GE(rig.NowMs(), 1600);
  EXPECT_LT(rig.NowMs(), 1700);
  EXPECT_EQ(seen, (std::vector<uint8_t>{kYellow, kGrey, kYellow, kGrey}));
}

TEST_P(TitlePaceTest, AKeyDuringAPassStopsTheFlashAtOnce) {
  DoorRig rig(GetParam());
  rig.PlayerTypes("x", 500);
  ShowTitleSequence(rig.terminal, rig.watchdog);
  EXPECT_EQ(rig.NowMs(), 500);
  EXPECT_EQ(BorderColour(rig.LocalScreen()), kGrey) << "stopped in the second pass";
  if (GetParam() == Mode::Remote) {
    EXPECT_TRUE(rig.Sent().ends_with(std::string(kFlashBlock) + " "));
    EXPECT_EQ(rig.TakeKeys(1), "x") << "the caller's key waits for the next prompt";
  } else {
    EXPECT_FALSE(rig.keyboard.KeyWaiting()) << "a local key is flushed";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TitlePaceTest, ::testing::Values(Mode::Remote, Mode::Local), testing::ModeName);

}  // namespace
}  // namespace kestrine::screens
