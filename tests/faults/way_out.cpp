#include "tests/faults/way_out.h"

#include <string>
#include <string_view>

namespace kestrine::testing {

namespace {

using namespace std::chrono_literals;

struct WayOut {
  std::string_view seen;  // what the screen last showed
  std::string_view keys;  // the answer on the way to the main menu
};

// The prompts a call can stand at after noise, with the sample's files and one caller.
constexpr WayOut kWaysOut[] = {
    {"Press Any Key To Continue or hit", "\r"},
    {"DO YOU HAVE A COLOUR MONITOR", "Y"},
    {"\x1b[23;19H", " "},  // the title's flash
    {"Press any key to take your seat", "\r"},
    {"Press Enter to Continue", "\r"},
    {"Press <ENTER> to Continue <Q> Quit", "Q"},
    {"Enter amount to bet on each hand (1-", "1\r"},
    {"(0->Quit)", "0\r"},
    {"Enter the Amount of Money to Bet.", "1\r"},
    {" Y)es N)o S)kip it for now  ->", "S"},
    {"<SPACE> ", "\r"},  // the hold step
    {"Are you sure (Y,N)?", "Y\r"},
    // A menu's light bar, in colour and without (the noise may have answered the colour
    // question); Q leaves the challenge menu and asks the main menu's quit question.
    {"\x1b[31;1;42m", "Q"},
    {"\x1b[30;1;42m", "Q"},
};

// A spell this long without a byte from the door: it waits for the caller.
constexpr auto kQuiet = 60ms;

}  // namespace

::testing::AssertionResult FindTheWayOutAndQuit(DoorLine& door, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::size_t before = door.received().size();
    if (std::optional<int> code = door.WaitForExit(kQuiet)) {
      if (*code == 0) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the door ended with exit code " << *code;
    }
    const std::string& received = door.received();
    if (received.size() != before) continue;
    // The latest prompt decides; with nothing new since the last answer, it is answered again
    // (the door may have thrown the keys away with a purge).
    const WayOut* latest = nullptr;
    std::size_t latestAt = 0;
    for (const WayOut& way : kWaysOut) {
      const std::size_t at = received.rfind(way.seen);
      if (at != std::string::npos && (latest == nullptr || at > latestAt)) {
        latest = &way;
        latestAt = at;
      }
    }
    // An XOFF in the noise holds the door's output until an XON, which a caller whose screen
    // has frozen sends by habit.
    door.Send("\x11" + std::string(latest != nullptr ? latest->keys : std::string_view("\r")));
  }
  return ::testing::AssertionFailure() << "the caller found no way out in " << limit.count() << " ms\n"
                                       << door.screen().Dump();
}

}  // namespace kestrine::testing
