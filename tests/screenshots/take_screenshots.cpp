// make screenshots: plays a scripted call of the real door on a pseudo-terminal line and keeps
// the caller's screen, as the door's own screen model holds it, at a few moments, each as a
// plain code page 437 ANSI file in the directory given. The hand is also kept as a UTF-8 page,
// each cell its Unicode character, for the picture of what a UTF-8 terminal shows.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bulletin/screen_files.h"
#include "door/challenge/challenge_status.h"
#include "tests/challenge/challenge_files.h"
#include "tests/support/ans_file.h"
#include "tests/support/door_line.h"

namespace {

using namespace kestrine::testing;

void Keep(DoorLine& door, const std::filesystem::path& dir, const std::string& name) {
  const std::filesystem::path path = dir / (name + ".ans");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << AnsFile(door.screen().model());
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  std::printf("%s\n", path.c_str());
}

// The same screen as a UTF-8 terminal draws it: the bulletin's web page holds exactly that, the
// cells in the 16 colours and a Unicode monospace font.
void KeepUtf8(DoorLine& door, const std::filesystem::path& dir, const std::string& name) {
  const std::filesystem::path path = dir / (name + ".html");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << kestrine::bulletin::HtmlPage(door.screen().model(), "The Kestrine Poker on a UTF-8 terminal");
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  std::printf("%s\n", path.c_str());
}

void Check(const ::testing::AssertionResult& result, const char* step) {
  if (!result) throw std::runtime_error(std::string(step) + ": " + result.message());
}

void PlayCall(const std::filesystem::path& out) {
  BbsDirectory bbs;
  // A first caller, so that the rankings rank somebody else too.
  bbs.SetCaller("Bob", "Sample");
  {
    DoorLine door(bbs.path());
    Check(SignOnToMainMenu(door, CallerKind::New, "50\r"), "the first caller's sign-on");
    Check(QuitFromMainMenu(door), "the first caller's farewell");
  }
  bbs.SetCaller("Ann", "Example");
  DoorLine door(bbs.path());
  const ScreenMoment atTitle = [&out](DoorLine& line) {
    // The second pass starts once the first has drawn the flashing line whole.
    Check(line.ReadUntil("\x1b[23;19H"), "the title's second pass");
    Keep(line, out, "title");
  };
  Check(SignOnToMainMenu(door, CallerKind::New, "10\r", atTitle), "the sign-on");
  door.Send("D");
  Check(door.ReadUntil("\x1b[1;35m<SPACE> \x1b[33mToggles \x1b[35m<ENTER> \x1b[33mDone"), "the hold step");
  Keep(door, out, "hand");
  KeepUtf8(door, out, "hand-utf8");
  door.Send("\r");
  Check(door.ReadUntil("Press Enter to Continue"), "the hand's outcome");
  door.Send("\r");
  Check(door.ReadUntil("\x1b[31;1;42m\x1b[36mD"), "the main menu after the hand");
  door.Send("T");
  Check(door.ReadUntil("Press Enter to Continue"), "the rankings");
  Keep(door, out, "rankings");
  door.Send("\r");
  Check(door.ReadUntil("\x1b[31;1;42m\x1b[36mD"), "the main menu after the rankings");

  // A challenge Bob (player 1) issued and Ann (player 2) won, five hands played on each side.
  bbs.Write("KESTCHAL.POK",
            kestrine::challenge::testing::EncodedBytes(kestrine::challenge::testing::MakeRecord(
                2, 1, 100.0,
                kestrine::challenge::ChallengeStatus(kestrine::challenge::ChallengeOutcome::ChallengeeWon,
                                                     kestrine::challenge::ChallengeStage::SeenByChallengee)
                    .Encode(),
                3, 5)));
  door.Send("+");
  Check(door.ReadUntil("Use Arrow Keys"), "the challenge menu");
  door.Send("R");
  Check(door.ReadUntil("YOU WON THE BATTLE"), "the challenge's result");
  Check(door.ReadUntil(
            [](const CallerScreen& screen) {
              return screen.Dump().find("Press <ENTER> to Continue <Q> Quit") != std::string::npos;
            },
            "the result's prompt"),
        "the challenge's result");
  Keep(door, out, "challenge-result");
  // The caller drops the line here; the door saves and ends as after any lost carrier.
  door.HangUp();
  if (door.WaitForExit() != 0) throw std::runtime_error("the door did not end well after the hang-up");

}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrine-screenshots DIR\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    PlayCall(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrine-screenshots: %s\n", error.what());
    return 1;
  }
  return 0;
}
