#include "bulletin/screen_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulletin/bulletins.h"
#include "common/cp437.h"
#include "door/terminal/ansi_screen.h"
#include "tests/bulletin/bulletin_fixtures.h"

namespace kestrine::bulletin {
namespace {

using namespace testing;
using terminal::Cell;
using terminal::ScreenModel;

// A screen the bulletin never draws but any screen may hold: a row that fills the width, bright
// and blink turned off halfway along a row, a coloured blank at a row's end, blank rows
// between others and every glyph the code page has.
ScreenModel OddScreen() {
  ScreenModel screen;
  terminal::AnsiScreen interpreter(screen);
  std::string text = "\x1b[1;5;31;44m" + std::string(ScreenModel::kColumns, 'W');
  text += "\x1b[0;32mgreen\x1b[1mbright\x1b[0;33mplain\x1b[5mblink\x1b[0;45m \r\n\r\n\r\n";
  for (int glyph = 0x20; glyph < 0x100; ++glyph) text += static_cast<char>(glyph);
  interpreter.Feed(text);
  return screen;
}

struct ScreenCase {
  std::string name;
  ScreenModel screen;
};

std::vector<ScreenCase> ScreenCases() {
  std::vector<ScreenCase> cases;
  for (const Fixture& fixture : Fixtures()) cases.push_back({fixture.name, ScreenOf(fixture)});
  cases.push_back({"OddScreen", OddScreen()});
  return cases;
}

class ScreenFiles : public ::testing::TestWithParam<ScreenCase> {};

// Shown by the door's own interpreter on a clean screen, kestrine.ans gives back every cell.
TEST_P(ScreenFiles, TheAnsiFileRedrawsTheScreen) {
  const ScreenModel& screen = GetParam().screen;
  ScreenModel shown;
  terminal::AnsiScreen(shown).Feed(AnsiFile(screen));
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      ASSERT_EQ(shown.At(column, row), screen.At(column, row)) << "column " << column << ", row " << row;
    }
  }
}

// Bytes a terminal acts on, which a screen's cells may hold though the door's texts never put
// them there, are drawn as blanks in their cell's colours, so the file cannot move the cursor,
// ring, stop a viewer at DOS's end of file or start a sequence.
TEST(AnsiFile, ControlGlyphsAreDrawnAsBlanks) {
  ScreenModel screen;
  screen.SetAttribute(0x1E);
  const std::string controls = std::string("\0\a\b\t\n\r\x1a\x1b", 8) + "\x01";
  for (char c : controls) screen.Put(static_cast<uint8_t>(c));
  const std::string ansi = AnsiFile(screen);
  EXPECT_EQ(ansi, "\x1b[0m\x1b[2J\x1b[1;33;44m        \x01\x1b[0m");
}

// A colour sequence wherever, and only where, the attribute changes from the cell written before
// (the plain one at the start); a reset and a clear first, a reset last; nothing that moves the
// cursor but CR LF.
TEST_P(ScreenFiles, TheAnsiFileChangesColoursOnlyWhereTheyChange) {
  const ScreenModel& screen = GetParam().screen;
  const std::string ansi = AnsiFile(screen);
  ASSERT_TRUE(ansi.starts_with("\x1b[0m\x1b[2J"));
  ASSERT_TRUE(ansi.ends_with("\x1b[0m"));
  int changes = 0;
  uint8_t attribute = terminal::kDefaultAttribute;
  for (int row = 1; row <= UsedRows(screen); ++row) {
    int last = ScreenModel::kColumns;
    while (last > 0 && screen.At(last, row) == Cell{}) --last;
    for (int column = 1; column <= last; ++column) {
      if (screen.At(column, row).attribute != attribute) ++changes;
      attribute = screen.At(column, row).attribute;
    }
  }
  int sequences = 0;
  for (std::size_t at = ansi.find('\x1b'); at != std::string::npos; at = ansi.find('\x1b', at + 1)) {
    const std::size_t end = ansi.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", at + 2);
    ASSERT_NE(end, std::string::npos);
    if (ansi[end] == 'm') ++sequences;
    else EXPECT_EQ(ansi.substr(at, end + 1 - at), "\x1b[2J") << "at byte " << at;
  }
  EXPECT_EQ(sequences, changes + 2);
}

// Every row of kestrine.asc is the screen's row, glyph by glyph as AsciiGlyph gives it,
// without its trailing blanks; nothing in it but printable ASCII and the line ends.
TEST_P(ScreenFiles, TheAsciiFileIsTheScreenGlyphByGlyph) {
  const ScreenModel& screen = GetParam().screen;
  const std::string ascii = AsciiFile(screen);
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = ascii.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(ascii.substr(from, end - from));
  }
  EXPECT_EQ(from, ascii.size()) << "the last line has no CR LF";
  ASSERT_EQ(static_cast<int>(lines.size()), UsedRows(screen));
  for (int row = 1; row <= UsedRows(screen); ++row) {
    std::string expected;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) expected += AsciiGlyph(screen.At(column, row).glyph);
    expected.erase(expected.find_last_not_of(' ') + 1);
    const std::string& line = lines[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(line, expected) << "row " << row;
    for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "row " << row << " holds byte " << int(uint8_t(c));
  }
}

// One cell as the page shows it: its character and the classes of the span around it.
struct PageCell {
  char32_t character = 0;
  std::string classes;
};

// The <pre>'s rows read back as a browser would: spans, the four escapes and UTF-8, nothing
// else. A tag other than a span or an unescaped '<' or '&' fails the test.
std::vector<std::vector<PageCell>> PageRows(const std::string& html) {
  const std::string open = "<pre class=\"screen\">";
  const std::size_t begin = html.find(open);
  const std::size_t end = html.find("</pre>");
  EXPECT_NE(begin, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  std::vector<std::vector<PageCell>> rows(1);
  std::string classes;
  bool inSpan = false;
  for (std::size_t i = begin + open.size(); i < end;) {
    std::string_view rest = std::string_view(html).substr(i, end - i);
    if (rest.starts_with("<span class=\"")) {
      const std::size_t close = rest.find("\">");
      EXPECT_FALSE(inSpan) << "a span inside a span at byte " << i;
      classes = std::string(rest.substr(13, close - 13));
      inSpan = true;
      i += close + 2;
    } else if (rest.starts_with("</span>")) {
      inSpan = false;
      i += 7;
    } else if (rest[0] == '\n') {
      EXPECT_FALSE(inSpan) << "a row ends inside a span";
      rows.emplace_back();
      ++i;
    } else if (rest[0] == '&') {
      static const std::pair<std::string_view, char32_t> kEscapes[] = {
          {"&lt;", U'<'}, {"&gt;", U'>'}, {"&amp;", U'&'}, {"&quot;", U'"'}};
      bool known = false;
      for (const auto& [escape, character] : kEscapes) {
        if (rest.starts_with(escape)) {
          rows.back().push_back({character, classes});
          i += escape.size();
          known = true;
          break;
        }
      }
      if (!known) {
        ADD_FAILURE() << "an unknown escape at byte " << i << ": " << rest.substr(0, 10);
        return rows;
      }
    } else {
      if (rest[0] == '<') {
        ADD_FAILURE() << "markup that is not a span at byte " << i << ": " << rest.substr(0, 20);
        return rows;
      }
      EXPECT_TRUE(inSpan) << "a character outside every span at byte " << i;
      const Utf8Step step = DecodeUtf8(rest);
      EXPECT_LT(step.character, kUtf8Incomplete) << "not UTF-8 at byte " << i;
      rows.back().push_back({step.character, classes});
      i += std::max<std::size_t>(step.length, 1);
    }
  }
  return rows;
}

// The attribute a cell's classes stand for, read without CssClasses.
int AttributeOfClasses(const std::string& classes) {
  int foreground = -1, background = -1, blink = 0;
  if (std::sscanf(classes.c_str(), "f%d b%d", &foreground, &background) != 2) return -1;
  if (classes.ends_with(" k")) blink = 0x80;
  return foreground | background << 4 | blink;
}

// The page's text is the screen's, each character the code page's glyph and each cell's classes
// its attribute; every row has its 80 cells.
TEST_P(ScreenFiles, TheWebPageShowsTheScreenCellByCell) {
  const ScreenModel& screen = GetParam().screen;
  const std::vector<std::vector<PageCell>> rows = PageRows(HtmlPage(screen, "Title"));
  ASSERT_EQ(static_cast<int>(rows.size()), UsedRows(screen));
  for (int row = 1; row <= UsedRows(screen); ++row) {
    const std::vector<PageCell>& cells = rows[static_cast<std::size_t>(row - 1)];
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(ScreenModel::kColumns)) << "row " << row;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const PageCell& cell = cells[static_cast<std::size_t>(column - 1)];
      const Cell& expected = screen.At(column, row);
      ASSERT_EQ(cell.character, Cp437ToUnicode(expected.glyph)) << "column " << column << ", row " << row;
      ASSERT_EQ(AttributeOfClasses(cell.classes), expected.attribute) << "column " << column << ", row " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFiles, ::testing::ValuesIn(ScreenCases()),
                         [](const auto& testCase) { return testCase.param.name; });

// The page stands alone: no script, nothing fetched or linked, its charset said, and a title
// that cannot break out of its element.
TEST(HtmlPage, StandsAloneAndEscapesItsTitle) {
  const std::string html = HtmlPage(ScreenOf(Fixtures()[1]), "<Nest> & \"Co\" \x82");
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n"));
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("<title>&lt;Nest&gt; &amp; &quot;Co&quot; \xC3\xA9</title>"), std::string::npos);
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link", "<img", "<iframe"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

// Blinking is an animation that a reader who asks for less motion does not get.
TEST(HtmlPage, BlinkingStopsForReducedMotion) {
  const std::string html = HtmlPage(ScreenOf(Fixtures()[0]), "Title");
  EXPECT_NE(html.find("<span class=\"f11 b0 k\">"), std::string::npos);
  EXPECT_NE(html.find("@media (prefers-reduced-motion: reduce) { .k { animation: none; } }"), std::string::npos);
}

struct GlyphCase {
  const char* name;
  uint8_t glyph;
  char ascii;
};

constexpr GlyphCase kGlyphCases[] = {
    {"Letter", 'A', 'A'},          {"Ampersand", '&', '&'},      {"Zero", 0x00, ' '},
    {"Smiley", 0x01, '?'},         {"Escape", 0x1B, '?'},        {"House", 0x7F, '?'},
    {"CWithCedilla", 0x80, 'C'},   {"EAcute", 0x82, 'e'},        {"AUmlaut", 0x8E, 'A'},
    {"OUmlaut", 0x99, 'O'},        {"NTilde", 0xA4, 'n'},        {"SharpS", 0xE1, 's'},
    {"Pi", 0xE3, 'p'},             {"Line", 0xC4, '-'},          {"DoubleLine", 0xCD, '-'},
    {"Upright", 0xB3, '|'},        {"DoubleUpright", 0xBA, '|'}, {"Corner", 0xDA, '+'},
    {"DoubleCorner", 0xBC, '+'},   {"Cross", 0xC5, '+'},         {"LeftTee", 0xB4, '+'},
    {"FullBlock", 0xDB, '|'},      {"UpperHalf", 0xDF, '-'},     {"LowerHalf", 0xDC, '-'},
    {"LightShade", 0xB0, '.'},     {"NoBreakSpace", 0xFF, ' '},  {"Degree", 0xF8, 'o'},
};

class AsciiGlyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(AsciiGlyphs, NearestAscii) { EXPECT_EQ(AsciiGlyph(GetParam().glyph), GetParam().ascii); }

INSTANTIATE_TEST_SUITE_P(Glyphs, AsciiGlyphs, ::testing::ValuesIn(kGlyphCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Whatever the glyph, a printable character; and every line of the code page's box drawing is
// one of + - |.
TEST(AsciiGlyph, EveryGlyphIsPrintableAndEveryLineIsABoxCharacter) {
  for (int glyph = 0; glyph < 256; ++glyph) {
    const char ascii = AsciiGlyph(static_cast<uint8_t>(glyph));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << glyph;
    const char32_t unicode = Cp437ToUnicode(static_cast<uint8_t>(glyph));
    if (unicode >= 0x2500 && unicode < 0x2580) {
      EXPECT_NE(std::string_view("+-|").find(ascii), std::string_view::npos) << glyph;
    }
  }
}

}  // namespace
}  // namespace kestrine::bulletin
