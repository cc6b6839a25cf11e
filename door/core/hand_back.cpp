/*
 * Shows a caller who cannot play a notice and returns him to the BBS. Each notice clears the
 * screen, writes its text, moves the cursor below it and ends in HandBack, which does not return.
 */
#include "door/core/hand_back.h"

#include <string>

#include "door/terminal/exits.h"

namespace kestrine::core {

void HandBack(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\r");
  t.WriteText("\r\r");
  t.WriteText("\x1b[2B Returning you to " + s.config.bbsName);
  // Has to come before the port is closed, so that the notice and the farewell get time to reach a
  // slow caller; the wait has a limit in seconds.
  t.port().DrainOutput(terminal::kScreenDrainSeconds);
  t.port().ClosePort();
  terminal::ExitProgram(0);
}

void ShowGameInUse(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\x1b[2J");
  t.WriteAt(10, 10, "\x1b[1;33m The Kestrine Poker is being played on another line right now.");
  t.WriteAt(10, 12, "\x1b[36m Please try again later.");
  t.MoveCursor(1, 14);
  HandBack(s);
}

void ShowNoName(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\x1b[2J");
  t.WriteAt(10, 10, std::string("\x1b[1;33m") + kNoNameText);
  t.WriteAt(10, 12, "\x1b[36m Please ask the SysOp about it.");
  t.MoveCursor(1, 14);
  HandBack(s);
}

void ShowAlreadyPlaying(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\x1b[2J");
  t.WriteAt(10, 10, "\x1b[1;33m You are already playing on another line.");
  t.MoveCursor(1, 14);
  HandBack(s);
}

}  // namespace kestrine::core
