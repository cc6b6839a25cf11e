/*
 * Maps each end reason to fixed words, except that a hang-up signal's text is built from the
 * process-wide flag as it stands at the call.
 */
#include "door/terminal/exits.h"

#include <cstring>

#include "door/terminal/hangup_signals.h"

namespace kestrine::terminal {

std::string EndReasonText(EndReason reason) {
  switch (reason) {
    case EndReason::Quit: return "quit";
    case EndReason::LostCarrier: return "lost carrier";
    case EndReason::HangupSignal: {
      // The number is 0 when RaiseHangup ran without a signal; sigabbrev_np then gives null, which
      // must not reach std::string. For SIGTERM it gives TERM, hence the SIG added below.
      const char* name = sigabbrev_np(HangupSignalNumber());
      return name == nullptr ? "hang-up signal" : std::string("hang-up signal (SIG") + name + ")";
    }
    case EndReason::HeldLine: return "held line (no XON or clear-to-send for 4 minutes)";
    case EndReason::LineTookNothing: return "held line (the caller's side took nothing for 4 minutes)";
    case EndReason::Inactivity: return "inactivity";
    case EndReason::TimeUsedUp: return "time used up";
    case EndReason::SysopHangUp: return "sysop's Ctrl-X";
    case EndReason::ConsoleClosed: return "the sysop's terminal closed";
  }
  return "";
}

}  // namespace kestrine::terminal
