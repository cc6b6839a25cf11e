#pragma once
// What a caller (or the sysop) sees: bytes run through the same interpreter as the local
// console into a screen model, for tests to read back. Also the golden-screen comparison.
#include <array>
#include <string>
#include <vector>
#include <string_view>

#include <gtest/gtest.h>

#include "common/ansi_parser.h"
#include "door/terminal/ansi_screen.h"
#include "door/terminal/screen_model.h"

namespace kestrine::testing {

class CallerScreen {
 public:
  CallerScreen() = default;
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  // Interprets the bytes (for example FakeLineDevice::sent) on top of what came before.
  void Feed(std::string_view bytes) { interpreter_.Feed(bytes); }
  // Interprets only what was appended to a growing capture since the last call.
  void FeedNew(const std::string& capture);

  const terminal::ScreenModel& model() const { return model_; }
  std::string Dump() const { return model_.Dump(); }
  const terminal::Cell& At(int column, int row) const { return model_.At(column, row); }
  int CursorColumn() const { return model_.CursorColumn(); }
  int CursorRow() const { return model_.CursorRow(); }
  // The text of a row (UTF-8) from a column on, count cells long.
  std::string Text(int column, int row, int count) const;

 private:
  terminal::ScreenModel model_;
  terminal::AnsiScreen interpreter_{model_};
  std::size_t consumed_ = 0;
};

// The sysop's terminal as xterm behaves, for reading back what the renderer sends: UTF-8
// text, the wrap after the last column deferred until the next glyph, SGR 0, 5, 25, 30-37,
// 40-47 and 90-97, H and 2J. Anything else the renderer should never send is noted in
// problems; a scroll is counted. It may be smaller than 80 by 25, as most terminals open.
class XtermScreen : public AnsiListener {
 public:
  XtermScreen() : XtermScreen(terminal::ScreenModel::kColumns, terminal::ScreenModel::kRows) {}
  XtermScreen(int columns, int rows);
  void Feed(std::string_view bytes) { parser_.Feed(bytes, *this); }
  // The window resized: the cells that still fit stay, new ones are blank, the cursor is
  // kept inside.
  void Resize(int columns, int rows);

  void Print(uint8_t byte) override;
  void Control(uint8_t byte) override;
  void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
           uint8_t finalByte) override;
  void Escape(std::string_view intermediates, uint8_t finalByte) override;

  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>((row - 1) * terminal::ScreenModel::kColumns + column - 1);
  }
  // The rows as text, trailing blanks removed, like ScreenModel::Dump.
  std::string Dump() const;

  std::array<terminal::Cell, terminal::ScreenModel::kColumns * terminal::ScreenModel::kRows> cells{};
  int column = 1, row = 1;
  uint8_t attribute = terminal::kDefaultAttribute;
  int scrolls = 0, bells = 0;
  std::string problems;

 private:
  int columns_, rows_;
  void Sgr(int value);
  AnsiParser parser_;
  std::string utf8_;
  bool pendingWrap_ = false;
};

// Compares a screen with a golden one: the expected rows as a '\n'-joined string, trailing
// blanks of each row ignored, rows not given blank. On a mismatch the message shows both
// screens side by side, the differing rows marked.
::testing::AssertionResult ScreenMatches(const terminal::ScreenModel& screen, std::string_view expected);

// The attributes of a row as hexadecimal pairs from a column on, count cells long
// ("07 07 1e"): for the tests where colours matter.
std::string Attributes(const terminal::ScreenModel& screen, int column, int row, int count);
// The same attribute (two hexadecimal digits) over count cells, as Attributes writes it.
std::string AttributeRun(std::string_view hex, std::size_t count);

}  // namespace kestrine::testing
