#pragma once
// Which character set the caller's terminal reads, asked of the terminal itself: a UTF-8
// character of three bytes is drawn at the start of a line and the terminal is asked where its
// cursor stands. One that reads UTF-8 has moved one column; one that reads code page 437 has
// drawn three characters.
#include <cstdint>
#include <string>

#include "door/terminal/com_port.h"
#include "door/terminal/line_charset.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

// How long the terminal has to answer.
inline constexpr int64_t kCharsetProbeWaitMs = 1000;

enum class ProbeAnswer {
  Utf8,       // the cursor moved one column
  Cp437,      // three columns
  Unknown,    // an answer with any other column
  NoAnswer,   // none within the wait (or the line went meanwhile)
};

struct CharsetProbe {
  ProbeAnswer answer = ProbeAnswer::NoAnswer;
  int column = 0;  // the column the terminal gave, when it answered
  LineCharset charset = LineCharset::Cp437;
};

// Asks on the line alone (the sysop's screen shows nothing of it), waits up to
// kCharsetProbeWaitMs for the answer, rubs out what was drawn and sets the port's character
// set. The answer is never a key; whatever else the caller sent meanwhile stays for the keys
// that follow, in order.
CharsetProbe ProbeCallerCharset(ComPort& port, Clock& clock, Waiter& waiter);

// The sysop's log line for it.
std::string ProbeLogLine(const CharsetProbe& probe);

}  // namespace kestrine::terminal
