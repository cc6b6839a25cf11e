// A key wait never leaves the caller's output standing in the door, and never sleeps while a
// key the watch's checks read is in the door's queue.
#include <gtest/gtest.h>

#include <string>

#include "door/terminal/key_wait_watch.h"
#include "tests/support/door_rig.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::DoorRig;
using kestrine::testing::Mode;

constexpr unsigned kSerialSpeed = 38400;
const std::string kPrompt = "xx Your choice? ";

// A serial line whose system sends what it holds at the line's speed, as a UART does.
struct SerialRig : DoorRig {
  SerialRig() : DoorRig(Mode::Remote, testing::kRigStart, kSerialSpeed) { line.drainBitsPerSecond = kSerialSpeed; }
  // When the last of the screen (its x's; the watch draws no x) was handed to the system,
  // from startMs.
  int64_t LastHandedOverAfter(int64_t startMs) const {
    int64_t last = startMs;
    for (const auto& piece : line.pieces) {
      if (piece.bytes.find('x') != std::string::npos) last = piece.atMs;
    }
    return last - startMs;
  }
};

struct HeldCase {
  const char* name;
  std::size_t screenBytes;
};

class QueuedOutputTest : public ::testing::TestWithParam<HeldCase> {};

// The screen beyond what the serial line's system may hold waits in the door's queue while
// the door waits for the caller's answer: it must go on at the line's pace, not at the
// watch's next turn, or the caller sits before half a prompt with nothing to answer.
TEST_P(QueuedOutputTest, GoesOnAtTheLinesPaceWhileTheKeyIsAwaited) {
  SerialRig rig;
  const std::string screen(GetParam().screenBytes, 'x');
  const int64_t start = rig.clock.MonotonicMs();
  // A screen is many texts of at most 255 bytes, and its prompt a short one last.
  for (std::size_t at = 0; at < screen.size(); at += 255) rig.terminal.WriteText(std::string_view(screen).substr(at, 255));
  rig.terminal.WriteText(kPrompt);
  rig.line.Send("k", 3000);
  EXPECT_EQ(rig.terminal.GetKey(), 'k');
  ASSERT_NE(rig.line.sent.find(screen + kPrompt), std::string::npos);
  // Handed over no later than the line needs to send it all: the system is never left
  // empty while the door holds more.
  const auto bytes = static_cast<int64_t>(screen.size() + kPrompt.size());
  EXPECT_LE(rig.LastHandedOverAfter(start), bytes * 10 * 1000 / kSerialSpeed + 5);
}

INSTANTIATE_TEST_SUITE_P(Screens, QueuedOutputTest,
                         ::testing::Values(HeldCase{"FourTexts", 1020}, HeldCase{"AScreen", 2000},
                                           HeldCase{"AWholePicture", 4000}),
                         [](const ::testing::TestParamInfo<HeldCase>& param) { return std::string(param.param.name); });

TEST(QueuedOutput, StaysInTheDoorWhileTheCallersXoffHoldsIt) {
  SerialRig rig;
  const std::string screen(1020, 'x');
  for (std::size_t at = 0; at < screen.size(); at += 255) rig.terminal.WriteText(std::string_view(screen).substr(at, 255));
  const int64_t start = rig.clock.MonotonicMs();
  rig.line.SendNow("\x13");    // XOFF
  rig.line.Send("\x11", 2500);  // XON
  rig.line.Send("k", 100);
  EXPECT_EQ(rig.terminal.GetKey(), 'k');
  EXPECT_EQ(rig.line.SentBetween(start + 1, start + 2500).find('x'), std::string::npos);
  EXPECT_NE(rig.line.sent.find(screen), std::string::npos);
}

// A watch whose turn reads the caller's key into the door's queue, as the carrier check does
// when the key arrives during it.
class ReadingWatch : public KeyWaitWatch {
 public:
  ReadingWatch(testing::FakeLineDevice& line, ComPort& port) : line_(line), port_(port) {}
  void WaitBegins() override {}
  void Turn() override {
    if (turns_++ == 0) {
      line_.SendNow("k");
      (void)port_.CarrierPresent();
    }
  }
  int MsToNextTurn() override { return 1000; }
  uint8_t SysopKey(uint8_t key, bool) override { return key; }
  bool KeyAnsweredWarning() override { return false; }

 private:
  testing::FakeLineDevice& line_;
  ComPort& port_;
  int turns_ = 0;
};

TEST(KeyReadByTheWatch, IsTakenAtOnceNotAtTheNextTurn) {
  DoorRig rig;
  ReadingWatch watch(rig.line, rig.port);
  rig.terminal.SetWatch(&watch);
  const int64_t start = rig.clock.MonotonicMs();
  EXPECT_EQ(rig.terminal.GetKey(), 'k');
  EXPECT_EQ(rig.clock.MonotonicMs() - start, 0);
  rig.terminal.SetWatch(&rig.watchdog);
}

}  // namespace
}  // namespace kestrine::terminal
