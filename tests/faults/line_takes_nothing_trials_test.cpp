// A caller who stops reading, on the real program and a real pseudo-terminal whose far side is
// never read: a stalled connection behind the BBS fills the line's buffer, and from then on the
// line takes none of the door's output. Four real minutes, so under the label long only; the
// same rule on the virtual clock, at every point of a call, is in held_line_trials_test.cpp.
#ifdef KESTRINE_LONG_TRIALS
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "door/players/call_marks.h"
#include "door/terminal/com_port.h"
#include "door/terminal/host_terminal.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/door_line.h"
#include "tests/support/held_lock.h"
#include "tests/support/real_files.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTookNothing = "John Smith: call ended: held line (the caller's side took nothing for 4 minutes)";

// The real door on a pseudo-terminal whose far side stops reading at the main menu: the
// caller asks for screen after screen until the line's buffer is full, then does nothing. Four
// real minutes after the door's output last moved, the call ends, saved, in order.
TEST(LineTakesNothingOnARealLine, TheDoorLetsTheLineGoAfterFourMinutesSaved) {
  BbsDirectory bbs;
  bbs.SetCaller("JOHN", "SMITH");
  bbs.Write("KESTUSER.DAT", players::testing::FileBytes({players::testing::Stored("John Smith", 500, 1)}));
  DoorLine door(bbs.path());
  ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::Known));
  // Refreshes of the main screen, a few kilobytes each, fill the line's buffer (some 64 KB)
  // many times over; the keys that find the door waiting on its output wait in its queue.
  for (int refresh = 0; refresh < 60; ++refresh) {
    door.Send("R");
    std::this_thread::sleep_for(100ms);
  }
  const auto lastKey = std::chrono::steady_clock::now();
  const std::optional<int> code = door.WaitForExitUnread(std::chrono::milliseconds(terminal::kLongestHoldMs) + 30s);
  const auto endedAfter = std::chrono::steady_clock::now() - lastKey;
  ASSERT_TRUE(code.has_value()) << "the door still waits on a line that takes nothing";
  EXPECT_EQ(*code, 0);
  EXPECT_LT(endedAfter, std::chrono::milliseconds(terminal::kLongestHoldMs) + 10s);

  const std::string log = bbs.Read("kestrine.log");
  EXPECT_NE(log.find(std::string("] ") + kTookNothing + "\n"), std::string::npos) << log;
  const std::string saved = bbs.Read("KESTUSER.DAT");
  ASSERT_EQ(saved.size(), players::kPlayerRecordSize);
  EXPECT_EQ(players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(saved.data())).gamesPlayed, 4)
      << "the call's end saved the caller";
  EXPECT_EQ(bbs.Names(), BbsDirectory::kNamesAfterACall);
  // The game is open again to the sysop's tools and the other nodes.
  terminal::SystemClock clock;
  EXPECT_TRUE(players::GameQuiet::Take(RealFiles(), bbs.path(), clock, 0).ok());
  EXPECT_TRUE(TakeLock(bbs.path(), clock, 0).has_value());
}

}  // namespace
}  // namespace kestrine::testing

#endif
