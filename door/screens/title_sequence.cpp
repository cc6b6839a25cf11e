#include "door/screens/title_sequence.h"

#include "door/screens/pictures.h"
#include "door/terminal/exits.h"

namespace kestrine::screens {

namespace {

constexpr int kIdleSeconds = 180;
constexpr int kPasses = 4;
constexpr int kDrainSeconds = 6;

}  // namespace

void ShowTitleSequence(terminal::Terminal& terminal) {
  terminal.console().FlushKeyboard();
  terminal.callClock.idleDeadline = terminal.SecondsSinceMidnight() + kIdleSeconds;
  SendTitlePicture(terminal);
  for (int pass = 1; pass <= kPasses; ++pass) {
    terminal.RefreshClocks();
    terminal.MoveCursor(19, 23);
    // Bright yellow and grey by turns.
    terminal.WriteText(pass % 2 == 1 ? "\x1b[1;33m" : "\x1b[0;37m");
    const bool finished = SendFlashBlock(terminal, [&terminal](bool insideSequence) {
      if (!terminal.localMode) terminal.port().DrainOutput(kDrainSeconds);
      // The blank written on a key must not land inside a half-sent sequence.
      if (insideSequence) return true;
      if (terminal.port().InputWaiting()) {
        terminal.port().DrainOutput(kDrainSeconds);
        terminal.WriteText(" ");
        return false;
      }
      if (terminal.console().KeyWaiting()) {
        terminal.console().FlushKeyboard();
        terminal.WriteText(" ");
        return false;
      }
      // On the call's clock a deadline that has passed reads as negative.
      if (terminal::Terminal::SecondsUntil(terminal.SecondsSinceMidnight(), terminal.callClock.idleDeadline) < 0) {
        terminal.port().ClosePort(false);
        terminal::ExitProgram(0);
      }
      return true;
    });
    if (!finished) return;
  }
}

}  // namespace kestrine::screens
