#include "door/core/fatal_error.h"

#include "door/terminal/exits.h"

namespace kestrine::core {

namespace {

const char* MessageFor(int code) {
  switch (code) {
    case kMissingPlayerFile: return "Missing KESTUSER.DAT File";
    case kMissingConfigFile: return "Missing KESTRINE.DAT File";
    case kMissingDropFile: return "Missing DORINFO1.DEF File";
    case kMissingChallengeFile: return "Missing KESTCHAL.POK File";
    case kMissingWelcomeText: return "Missing OPEN.POK File";
    default: return "";
  }
}

}  // namespace

void ShowFatalError(terminal::Terminal& terminal, int code) {
  terminal::LocalConsole& console = terminal.console();
  console.ClearLocalScreen();
  console.Tone(900, 90);
  console.Tone(100, 70);
  console.Tone(900, 90);
  console.Tone(100, 70);
  console.LocalWrite(MessageFor(code), true);
  console.LocalWrite("", true);
  console.LocalWrite("", true);
  console.LocalWrite("Please read documentation for further information", true);
  console.DelayMs(5000);
  if (terminal.port().portOpen()) terminal.port().ClosePort(false);
  terminal::ExitProgram(0);
}

}  // namespace kestrine::core
