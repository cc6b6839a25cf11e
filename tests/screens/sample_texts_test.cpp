// The texts the distribution ships, seen as a caller sees them: the welcome as the door sends
// it, the setup program's introduction through the same screen model. A box that does not
// close or a line that runs off the screen shows here.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "common/file_io.h"
#include "door/screens/welcome.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_rig.h"
#include "tests/support/temp_dir.h"
#include "tests/support/real_files.h"

namespace kestrine::testing {
namespace {

std::string Sample(const std::string& name) {
  Result<std::string> bytes = ReadFileBytes(RealFiles(), std::string(KESTRINE_SOURCE_DIR) + "/sample/" + name);
  EXPECT_TRUE(bytes.ok()) << name << " is missing from the sample";
  return bytes.ok() ? *bytes : "";
}

// The screen's rows down to the last one with anything on it.
std::string Rows(const CallerScreen& screen) {
  std::string dump = screen.Dump();
  while (dump.ends_with("\n\n")) dump.pop_back();
  return dump;
}

TEST(SampleTexts, TheWelcomeAsTheDoorShowsIt) {
  TempDir dir;
  dir.Write("OPEN.POK", Sample("OPEN.POK"));
  DoorRig rig;
  rig.PlayerTypes(" ");
  ASSERT_TRUE(screens::ShowWelcome(rig.terminal, RealFiles(), dir.path(), "500.00", false).ok());
  EXPECT_EQ(Rows(rig.CallerView()),
            "\n"
            "   ╔══════════════════════════════════════════════════════════════════╗\n"
            "   ║          Welcome to the card room of The Kestrine Poker          ║\n"
            "   ╚══════════════════════════════════════════════════════════════════╝\n"
            "\n"
            "   Five-card draw against the house, for play money. Hold the cards\n"
            "   you want, draw for the rest, and the pay table pays what you hold.\n"
            "   New players sit down with a bank of $500.00\n"
            "\n"
            "   From the Challenge menu you can take on another player: each of\n"
            "   you plays five hands for points, and the higher score wins the stake.\n"
            "\n"
            "   Press any key to take your seat...\n");
}

TEST(SampleTexts, TheSetupIntroductionThroughTheScreenModel) {
  CallerScreen screen;
  screen.Feed("\x1b[2J\x1b[H" + Sample("setup.pok"));
  EXPECT_EQ(Rows(screen),
            "         ╔══════════════════════════════════════════════════════════╗\n"
            "         ║               THE KESTRINE POKER  -  SETUP               ║\n"
            "         ║             five-card draw for your callers              ║\n"
            "         ╚══════════════════════════════════════════════════════════╝\n"
            "\n"
            "  ░▒▓  This program writes KESTRINE.DAT, the settings of the door.\n"
            "       Type each answer and press Enter. A number the door cannot use\n"
            "       rings the bell and the question is asked again. Nothing is saved\n"
            "       until the last answer is in.\n");
}

}  // namespace
}  // namespace kestrine::testing
