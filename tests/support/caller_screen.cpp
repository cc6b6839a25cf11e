/*
 * Rebuilds what a caller sees from the bytes the door sent and compares it with expected text.
 * CallerScreen feeds its model the part of a capture it hasn't seen yet. XtermScreen acts as a
 * terminal: characters, controls and sequences change its cells, cursor and attribute, and what it
 * doesn't expect is noted in problems without stopping. The free functions turn a model into
 * strings that tests can compare.
 */
#include "tests/support/caller_screen.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "common/cp437.h"

namespace kestrine::testing {
namespace {

// A line end at the very end adds one more, empty row: "a\n" gives two.
std::vector<std::string> SplitRows(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    rows.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole row is erased.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

}  // namespace

// The count of bytes already fed is all that is remembered, so between calls the capture may grow
// or be cleared but not be rewritten.
void CallerScreen::FeedNew(const std::string& capture) {
  if (consumed_ > capture.size()) consumed_ = 0;  // a capture that was cleared starts afresh
  Feed(std::string_view(capture).substr(consumed_));
  consumed_ = capture.size();
}

XtermScreen::XtermScreen(int columns, int rows)
    : columns_(std::clamp(columns, 1, terminal::ScreenModel::kColumns)),
      rows_(std::clamp(rows, 1, terminal::ScreenModel::kRows)) {
  // Whatever the terminal showed before the door started.
  cells.fill(terminal::Cell{'?', 0x4E});
}

// Cells outside the new size are blanked, so growing again later shows blanks there and not old
// text. The cursor is pulled inside.
void XtermScreen::Resize(int columns, int rows) {
  columns_ = std::clamp(columns, 1, terminal::ScreenModel::kColumns);
  rows_ = std::clamp(rows, 1, terminal::ScreenModel::kRows);
  for (int r = 1; r <= terminal::ScreenModel::kRows; ++r) {
    for (int c = 1; c <= terminal::ScreenModel::kColumns; ++c) {
      if (r > rows_ || c > columns_) cells[Index(c, r)] = terminal::Cell{' ', terminal::kDefaultAttribute};
    }
  }
  column = std::min(column, columns_);
  row = std::min(row, rows_);
  pendingWrap_ = false;
}

// Bytes gather in utf8_ until they make a character: a box character of three bytes is drawn on
// the third.
void XtermScreen::Print(uint8_t byte) {
  utf8_.push_back(static_cast<char>(byte));
  const Utf8Step step = DecodeUtf8(utf8_);
  if (step.character == kUtf8Incomplete) return;
  // Emptied before the checks, so a broken character can't spoil the next one.
  utf8_.clear();
  const std::optional<uint8_t> glyph = step.character == kUtf8Invalid ? std::nullopt : UnicodeToCp437(step.character);
  if (!glyph) {
    problems += "not a code page 437 character; ";
    return;
  }
  // A character in the last column leaves the cursor there; the move to the next row waits for
  // another character. A row filled exactly to its end therefore doesn't scroll the screen.
  if (pendingWrap_) {
    pendingWrap_ = false;
    column = 1;
    if (row == rows_) {
      // The cells aren't moved; the count is how a scroll shows.
      ++scrolls;
    } else {
      ++row;
    }
  }
  cells[Index(column, row)] = terminal::Cell{*glyph, attribute};
  if (column == columns_) {
    pendingWrap_ = true;
  } else {
    ++column;
  }
}

void XtermScreen::Control(uint8_t byte) {
  if (byte == '\a') {
    ++bells;
  } else {
    problems += "control " + std::to_string(byte) + "; ";
  }
}

void XtermScreen::Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
                      uint8_t finalByte) {
  if (!intermediates.empty() || privateMarker) problems += "odd sequence; ";
  // A sequence cancels the waiting wrap, so the next character is drawn at the cursor.
  pendingWrap_ = false;
  if (finalByte == 'H') {
    row = std::min(CsiArgument(params, 0, 1, 1), rows_);
    column = std::min(CsiArgument(params, 1, 1, 1), columns_);
  } else if (finalByte == 'J' && CsiArgument(params, 0, 0, 0) == 2) {
    // Fills with the attribute in force, not the default, and leaves the cursor in place.
    cells.fill(terminal::Cell{' ', attribute});
  } else if (finalByte == 'm') {
    // At least one round, so a sequence without parameters acts as a reset.
    for (std::size_t i = 0; i < std::max<std::size_t>(params.size(), 1); ++i) Sgr(CsiArgument(params, i, 0, 0));
  } else {
    problems += std::string("sequence ") + static_cast<char>(finalByte) + "; ";
  }
}

void XtermScreen::Escape(std::string_view, uint8_t) { problems += "escape; "; }

void XtermScreen::Sgr(int value) {
  if (value == 0) {
    attribute = terminal::kDefaultAttribute;
  } else if (value == 5) {
    attribute |= 0x80;
  } else if (value == 25) {
    attribute &= 0x7F;
  } else if (value >= 30 && value <= 37) {
    // The mask keeps blink and background but drops brightness: 0x9F becomes 0x90 before the
    // colour is added. Bright colours come as 90 to 97, since a 1 counts as a problem here.
    attribute = static_cast<uint8_t>((attribute & 0xF0) | terminal::AnsiToPcColour(value - 30));
  } else if (value >= 90 && value <= 97) {
    attribute = static_cast<uint8_t>((attribute & 0xF0) | 0x08 | terminal::AnsiToPcColour(value - 90));
  } else if (value >= 40 && value <= 47) {
    attribute = static_cast<uint8_t>((attribute & 0x8F) | (terminal::AnsiToPcColour(value - 40) << 4));
  } else {
    problems += "SGR " + std::to_string(value) + "; ";
  }
}

std::string XtermScreen::Dump() const {
  std::string dump;
  for (int r = 1; r <= rows_; ++r) {
    std::string text;
    for (int c = 1; c <= columns_; ++c) text += Cp437ToUtf8(cells[Index(c, r)].glyph);
    text.erase(text.find_last_not_of(' ') + 1);
    if (r > 1) dump += '\n';
    dump += text;
  }
  return dump;
}

std::string CallerScreen::Text(int column, int row, int count) const {
  std::string text;
  // Stops at the last column, so the text may hold fewer than count characters.
  for (int i = 0; i < count && column + i <= terminal::ScreenModel::kColumns; ++i) {
    text += Cp437ToUtf8(model_.At(column + i, row).glyph);
  }
  return text;
}

::testing::AssertionResult ScreenMatches(const terminal::ScreenModel& screen, std::string_view expected) {
  const std::vector<std::string> actual = SplitRows(screen.Dump());
  std::vector<std::string> wanted = SplitRows(expected);
  if (wanted.size() > actual.size()) {
    return ::testing::AssertionFailure() << "the golden screen has " << wanted.size() << " rows, more than "
                                         << actual.size();
  }
  // Rows missing at the end of the expected text count as blank.
  wanted.resize(actual.size());
  bool same = true;
  for (std::size_t i = 0; i < actual.size(); ++i) same = same && actual[i] == wanted[i];
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream message;
  message << "screen differs from the golden one (rows marked with *):\n";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // Rows blank on both sides are left out of the message.
    if (actual[i] == wanted[i] && actual[i].empty()) continue;
    const std::string number = (i + 1 < 10 ? " " : "") + std::to_string(i + 1);
    if (actual[i] == wanted[i]) {
      message << "  " << number << " |" << actual[i] << "|\n";
    } else {
      message << "* " << number << " want |" << wanted[i] << "|\n";
      message << "* " << number << " got  |" << actual[i] << "|\n";
    }
  }
  message << "cursor at column " << screen.CursorColumn() << ", row " << screen.CursorRow();
  return ::testing::AssertionFailure() << message.str();
}

std::string Attributes(const terminal::ScreenModel& screen, int column, int row, int count) {
  std::string out;
  for (int i = 0; i < count && column + i <= terminal::ScreenModel::kColumns; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", screen.At(column + i, row).attribute);
    if (!out.empty()) out += ' ';
    out += hex;
  }
  return out;
}

// Writes the same form as Attributes, so the two can be compared: "07" three times gives "07 07
// 07".
std::string AttributeRun(std::string_view hex, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? " " : "") + std::string(hex);
  return out;
}

}  // namespace kestrine::testing
