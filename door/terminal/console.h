#pragma once
// The local console: the sysop's view of the call. Everything the caller is sent is shown
// here too (ConsoleOut interprets it as the caller's terminal would); messages for the sysop
// alone use LocalWrite. The screen model is drawn on the sysop's terminal when there is one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "door/terminal/platform.h"
#include "door/terminal/screen_model.h"

namespace kestrine::terminal {

// PC text-mode colours.
enum class Colour : uint8_t {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7,
  DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12,
  LightMagenta = 13, Yellow = 14, White = 15,
};

// The row of the local screen that holds the sysop's keys; a terminal too short for the whole
// screen shows it on its last row.
inline constexpr int kSysopLineRow = 24;

class LocalConsole {
 public:
  // display may be null: the model still runs and nothing is drawn.
  LocalConsole(Keyboard& keyboard, Clock& clock, Waiter& waiter, HostDisplay* display);
  ~LocalConsole();

  // Output as the caller's terminal would show it, escape sequences interpreted once the line
  // has been served (when the screen is next looked at or drawn). The sysop's terminal shows
  // it at the next Present, which every wait does first.
  void ConsoleOut(std::string_view bytes);
  // Local-only text at the cursor in the local colour; escape sequences are not interpreted:
  // CR and LF move the cursor, every other byte is a glyph. lineEnd adds CR LF.
  void LocalWrite(std::string_view text, bool lineEnd = false);
  void SetLocalColour(Colour foreground, Colour background = Colour::LightGrey);
  void ClearLocalScreen();  // blank in light grey on black
  void PlaceLocalCursor(int column, int row);
  int CursorColumn() const;
  int CursorRow() const;

  bool KeyWaiting();
  uint8_t ReadKey();  // waits for a key; Enter once the keyboard has ended
  bool KeyboardEnded();
  void FlushKeyboard();
  // A line typed at the local keyboard, echoed, with backspace; at most maxLength characters.
  std::string LocalReadLine(int maxLength);

  void DelayMs(int ms);
  // The speaker: the local terminal's bell stands in for a tone of that length.
  void Tone(int hertz, int ms);
  DateTime Now();
  uint32_t TickCount();  // about 18.2 a second

  const ScreenModel& screen() const;
  // Whether anybody sees the local screen (no display: the sysop's screen is off).
  bool HasDisplay() const;
  // Draws what changed on the sysop's terminal: done before every wait and by the local-only
  // output calls.
  void Present();
  // Run before the console waits (a delay, a tone, a key at the keyboard) and before it shows
  // the caller's output: output that is still held for the caller goes out first.
  void SetBeforeWait(std::function<void()> beforeWait);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestrine::terminal
