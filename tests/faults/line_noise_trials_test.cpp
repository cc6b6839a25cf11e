// Line noise at a random screen of a call on the real door: random bytes, fragments of escape
// sequences, 100 KB bursts, an XOFF released again after a while or never (and then the line
// drops). The door never crashes or hangs; afterwards the caller still finds his way back to
// the main menu and quits, and he is saved.
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "door/players/player_record.h"
#include "tests/faults/call_steps.h"
#include "tests/faults/fault_files.h"
#include "tests/faults/fault_trials.h"
#include "tests/faults/way_out.h"
#include "tests/support/door_challenges.h"

namespace kestrine::testing {
namespace {

using namespace std::chrono_literals;

std::string RandomBytes(std::mt19937& random, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(Draw(random, 0, 255)));
  return bytes;
}

// Pieces of what terminals send and line noise makes of it: sequences cut short, with
// parameters beyond any field, unknown finals, UTF-8 cut in half.
std::string EscapeFragments(std::mt19937& random) {
  const char* pieces[] = {"\x1b",        "\x1b[",          "\x1b[1;",        "\x1bO",         "\x1b[A",
                          "\x1b[B",      "\x1b[2~",        "\x1b[200~",      "\x1b]0;title",  "\x1b[?25",
                          "\x1b\x1b[C",  "\x1b[99999999999999999999D",     "\x1b[;;;;;;;;;;;;;;;;;;;;;;;;m",
                          "\x1bP",       "\x9b",           "\xc3",           "\xe2\x94",      "\x1b[6n",
                          "\r\n",        "\x00",           "\x1b[1;5A",      "\x1bOP",        "\x1b[[A"};
  std::string bytes;
  const int count = Draw(random, 1, 60);
  for (int i = 0; i < count; ++i) {
    const char* piece = pieces[Draw(random, 0, static_cast<int>(std::size(pieces)) - 1)];
    bytes.append(piece, piece[0] == '\0' ? 1 : std::char_traits<char>::length(piece));
  }
  return bytes;
}

enum class Noise { RandomBytes, EscapeFragments, Burst, XoffThenXon, XoffThenHangUp };
constexpr const char* kNoiseNames[] = {"random bytes", "escape fragments", "100 KB burst", "XOFF then XON",
                                       "XOFF then the line drops"};

// Where in the call the noise comes. A new caller's record is made at the player lookup,
// before his welcome: from the welcome on.
constexpr int kFirstPointWithARecord = 3;
std::vector<Steps> Points() {
  const CallerKind kind = CallerKind::New;
  return {ToNotice(),
          ToColourQuestion(),
          ToTitle(),
          ToWelcome(),
          ToChallengeReport(kind),
          ToFirstBet(kind),
          ToMainMenu(kind),
          Then(ToMainMenu(kind), {KeyToHoldStep("D")}),
          Then(ToMainMenu(kind), {Key("V", "Press Enter to Continue")}),
          ToChallengeMenu(kind),
          Then(ToChallengeMenu(kind), {Key("c", "Enter Person's Name to Challenge (0->Quit)")})};
}

TEST(LineNoise, TheDoorLivesThroughItAndTheCallerStillQuitsAndIsSaved) {
  const std::vector<Steps> points = Points();
  RunTrials("line noise", 3000, 5, 150, [&points](std::mt19937& random, std::string& outcome) {
    const int point = Draw(random, 0, static_cast<int>(points.size()) - 1);
    const auto noise = static_cast<Noise>(Draw(random, 0, 4));
    SCOPED_TRACE(std::string(kNoiseNames[static_cast<int>(noise)]) + " at point " + std::to_string(point));
    BbsDirectory bbs;
    DoorLine door(bbs.path());
    ASSERT_TRUE(Walk(door, points[static_cast<std::size_t>(point)]));
    switch (noise) {
      case Noise::RandomBytes:
        door.Send(RandomBytes(random, Draw(random, 1, 3000)));
        break;
      case Noise::EscapeFragments:
        door.Send(EscapeFragments(random));
        break;
      case Noise::Burst:
        door.Send(Draw(random, 0, 1) == 0 ? RandomBytes(random, 100 * 1024)
                                          : std::string(100 * 1024, static_cast<char>(Draw(random, 0, 255))));
        break;
      case Noise::XoffThenXon:
        door.Send("\x13");
        door.Send(RandomBytes(random, Draw(random, 0, 20)));
        std::this_thread::sleep_for(std::chrono::milliseconds(Draw(random, 0, 600)));
        door.Send("\x11");
        break;
      case Noise::XoffThenHangUp:
        door.Send("\x13");
        std::this_thread::sleep_for(std::chrono::milliseconds(Draw(random, 0, 500)));
        door.HangUp();
        break;
    }
    if (noise == Noise::XoffThenHangUp) {
      EXPECT_EQ(door.WaitForExit(5s), 0) << "a held line that drops ends the call as any other does";
    } else {
      EXPECT_TRUE(FindTheWayOutAndQuit(door, 60s));
    }

    const std::string log = bbs.Read("kestrine.log");
    const std::string players = bbs.Read("KESTUSER.DAT");
    if (log.find("left at the ANSI notice") != std::string::npos) {
      EXPECT_EQ(players, "") << "an X at the notice leaves before the player lookup";
      outcome = "left at the notice";
    } else if (noise == Noise::XoffThenHangUp && point < kFirstPointWithARecord) {
      EXPECT_EQ(players, "") << "the line dropped before the new caller's record was made";
      outcome = "line dropped before the caller had a record";
    } else {
      ASSERT_EQ(players.size(), players::kPlayerRecordSize) << log;
      EXPECT_TRUE(SavedPlayer(bbs, std::string(kSampleCaller))) << "the caller is saved";
      outcome = noise == Noise::XoffThenHangUp ? "line dropped, saved" : "quit and saved";
    }
    EXPECT_EQ(Temporaries(bbs.path()), std::vector<std::string>{});
  });
}

}  // namespace
}  // namespace kestrine::testing
