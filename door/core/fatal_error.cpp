/*
 * Ends the call over a missing data file. The error is logged first, because whether that line was
 * recorded decides what a caller on the line is told; the local screen and its pause follow, and
 * then the port is closed.
 */
#include "door/core/fatal_error.h"

#include <string>

#include "door/terminal/exits.h"

namespace kestrine::core {

const char* FatalErrorMessage(FatalError code) {
  switch (code) {
    case kMissingPlayerFile: return "Missing KESTUSER.DAT File";
    case kMissingConfigFile: return "Missing KESTRINE.DAT File";
    case kMissingDropFile: return "Missing DORINFO1.DEF File";
    case kMissingChallengeFile: return "Missing KESTCHAL.POK File";
    case kMissingWelcomeText: return "Missing OPEN.POK File";
  }
  // Reached only by a value that is none of the enumerators, which gives an empty message and not
  // a null pointer.
  return "";
}

void ShowFatalError(CallState& state, FatalError code, const Status& why) {
  state.log.Write(std::string("fatal error: ") + FatalErrorMessage(code) + (why.ok() ? "" : " (" + why.Text() + ")"));
  // Taken straight after the write, since it speaks of the last line: a later write would change
  // what it answers.
  const bool sysopTold = state.log.lastLineRecorded();
  terminal::Terminal& terminal = state.terminal;
  terminal::LocalConsole& console = terminal.console();
  // Under BBS software the local screen is off: the caller would otherwise see five seconds
  // of nothing and then the BBS again.
  if (!console.HasDisplay() && !terminal.localMode() && terminal.port().portOpen()) {
    terminal.WriteText("\x1b[0m\x1b[2J");
    terminal.WriteAt(10, 12, std::string("\x1b[1;37m ") + kNotAvailableText + (sysopTold ? kSysopToldText : ""));
  }
  console.ClearLocalScreen();
  console.Tone(900, 90);
  console.Tone(100, 70);
  console.Tone(900, 90);
  console.Tone(100, 70);
  console.LocalWrite(FatalErrorMessage(code), true);
  console.LocalWrite("", true);
  console.LocalWrite("", true);
  console.LocalWrite("Please read documentation for further information", true);
  console.DelayMs(5000);
  // The error can come before the port was opened, and then there is nothing to close.
  if (terminal.port().portOpen()) terminal.port().ClosePort();
  terminal::ExitProgram(0);
}

}  // namespace kestrine::core
