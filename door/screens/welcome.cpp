/*
 * Sends the welcome text with the starting money filled in, waits for a key, then greets a new
 * player on a cleared screen. The file is read before anything is written, so a failed read
 * returns its status with the screen untouched and skips the greeting too.
 */
#include "door/screens/prompts.h"
#include "door/screens/welcome.h"

#include "common/dos_names.h"
#include "common/pstring.h"
#include "common/text_file.h"

namespace kestrine::screens {

std::string WelcomeLine(const std::string& line, const std::string& startingMoneyText) {
  std::string shown = line;
  std::size_t caret = shown.find('^');
  if (caret != std::string::npos) {
    shown.replace(caret, 1, "\x1b[35m$" + startingMoneyText + "\x1b[36m");
  }
  // Clamped after the replacement, which lengthens the line: "500" for the caret adds 13
  // characters, colour codes included.
  return ClampPString(shown);
}

Status ShowWelcome(terminal::Terminal& terminal, FileSystem& files, const std::filesystem::path& dir,
                   const std::string& startingMoneyText, bool isNewPlayer) {
  Result<std::vector<std::string>> lines = ReadTextLines(files, FindDosFile(files, dir, "open.pok"), kPStringMax);
  if (!lines.ok()) return lines.status();
  terminal.WriteText("\x1b[0;1m");
  for (const std::string& line : *lines) {
    terminal.WriteText(WelcomeLine(line, startingMoneyText));
    terminal.WriteText("\r\n");
  }
  // Without this wait the clear below would wipe the text before a new player could read it.
  terminal.GetKey();
  if (isNewPlayer) {
    terminal.WriteText("\x1b[2J");
    terminal.WriteAt(25, 5, "\x1b[37m WELCOME to The Kestrine Poker");
    terminal.WriteAt(15, 10, "\x1b[33mYour seat at the table is ready and your bank is filled.");
    terminal.WriteAt(15, 11, "Play a few hands, climb the rankings, and challenge the");
    terminal.WriteAt(15, 12, "other players once you feel lucky.");
    terminal.WriteAt(15, 13, "Have Fun and Enjoy.......");
    terminal.WriteAt(5, 17, "\x1b[35m Please send any suggestions or comments to the SysOp as well.........Enjoy!");
    screens::PressEnter(terminal, 20, 20);
  }
  return {};
}

}  // namespace kestrine::screens
