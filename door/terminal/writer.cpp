#include <charconv>
#include <string>

#include "common/pstring.h"
#include "door/terminal/terminal.h"

namespace kestrine::terminal {
namespace {

// Without a colour monitor a red foreground that carries a further parameter goes out as
// black. Writing "30;" over "31;" never forms a new "31;", so one pass from the front finds
// every occurrence a search from the start after each change would find.
void ApplyMonochromeRule(std::string& text) {
  for (std::size_t at = text.find("31;"); at != std::string::npos; at = text.find("31;", at + 3)) {
    text[at + 1] = '0';
  }
}

// How long a piece of output waits for a held line before it is queued anyway.
constexpr int kPieceWaitSeconds = 20;

constexpr std::string_view kClearScreen = "\x1b[2J";
constexpr std::string_view kCursorHome = "\x1b[H";

// Just past the next whole clear that begins at or after from, or npos. Found by its final J,
// which is rare in the door's texts, where the escape that begins it is everywhere.
std::size_t EndOfClear(std::string_view text, std::size_t from) {
  constexpr std::size_t kBeforeJ = kClearScreen.size() - 1;
  for (std::size_t at = text.find('J', from + kBeforeJ); at != std::string_view::npos; at = text.find('J', at + 1)) {
    if (text.compare(at - kBeforeJ, kClearScreen.size(), kClearScreen) == 0) return at + 1;
  }
  return std::string_view::npos;
}

// How much of a clear the text ends with.
std::size_t PartOfAClearAtTheEnd(std::string_view text) {
  for (std::size_t length = kClearScreen.size() - 1; length > 0; --length) {
    if (text.ends_with(kClearScreen.substr(0, length))) return length;
  }
  return 0;
}

// BBS terminals home the cursor on a clear; xterm, PuTTY, the Linux console and tmux leave it
// where it was. A home right after every clear shows the screen in place on both kinds. The
// clear may arrive split across texts (a picture goes out in pieces), so how much of it the
// last text ended with is carried over in matched.
std::string HomeAfterEveryClear(std::string_view text, std::size_t& matched) {
  std::string out;
  out.reserve(text.size() + kCursorHome.size());
  std::size_t copied = 0;
  if (matched != 0) {
    // The rest of the clear the last text began is here, or is still to come, or it was none.
    const std::string_view rest = kClearScreen.substr(matched);
    if (text.starts_with(rest)) {
      out.append(rest);
      out += kCursorHome;
      copied = rest.size();
    } else if (rest.starts_with(text)) {
      matched += text.size();
      return std::string(text);
    }
  }
  for (std::size_t end = EndOfClear(text, copied); end != std::string_view::npos; end = EndOfClear(text, end)) {
    out.append(text.substr(copied, end - copied));
    out += kCursorHome;
    copied = end;
  }
  out.append(text.substr(copied));
  matched = PartOfAClearAtTheEnd(text.substr(copied));
  return out;
}

}  // namespace

void Terminal::WriteText(std::string_view text) {
  text = text.substr(0, kPStringMax);
  if (text.empty()) return;
  // Most texts are sent as they are, without a copy; a copy is made only to change one.
  std::string working;
  if (!colourMonitor_ && text.find("31;") != std::string_view::npos) {
    working = text;
    ApplyMonochromeRule(working);
    text = working;
  }
  if (clearMatched_ != 0 || EndOfClear(text, 0) != std::string_view::npos || PartOfAClearAtTheEnd(text) != 0) {
    working = HomeAfterEveryClear(text, clearMatched_);
    text = working;
  }
  if (localMode_) {
    // No line to pace the output: the console takes the text in one piece.
    console_.ConsoleOut(text);
    return;
  }
  if (!waitsForAHeldLine_ && port_.OutputHeld()) {
    (void)port_.OfferText(text);
    console_.ConsoleOut(text);
    return;
  }
  // The line takes the text a window at a time; the local screen is given each piece as it
  // is handed on, so it never runs ahead of what the caller has been sent, and shows it once
  // the line has been served, drawn once before each wait rather than once a byte.
  port_.SendText(text, kPieceWaitSeconds, [this](std::string_view piece) { console_.ConsoleOut(piece); });
}

void Terminal::MoveCursor(int column, int row) {
  // Composed in place: the screens move the cursor hundreds of times a screen.
  // Room for the longest int (11 characters) at each number.
  char sequence[32] = "\x1b[";
  char* const afterRow = std::to_chars(sequence + 2, sequence + 14, row).ptr;
  *afterRow = ';';
  char* const afterColumn = std::to_chars(afterRow + 1, afterRow + 13, column).ptr;
  *afterColumn = 'H';
  WriteText(std::string_view(sequence, static_cast<std::size_t>(afterColumn + 1 - sequence)));
}

void Terminal::WriteAt(int column, int row, std::string_view text) {
  MoveCursor(column, row);
  WriteText(text);
}

}  // namespace kestrine::terminal
