/*
 * Feeds the title, flash block and main screen pictures to an emulated terminal and checks what
 * they send and what they show. PictureChecker listens to a parser, notes each doubtful byte or
 * sequence and passes the screen operations on to a model, so its verdicts depend on the cursor
 * the earlier bytes left behind. A second suite gives the checker bad input to prove that it
 * objects. The remaining fixtures compare cells, colours and positions with what the door's menu,
 * status and card code writes over the pictures.
 */
#include "door/screens/pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/ansi_parser.h"
#include "door/screens/menu.h"
#include "door/terminal/ansi_screen.h"
#include "door/terminal/com_port.h"
#include "door/terminal/console.h"
#include "tests/support/door_rig.h"
#include "door/terminal/screen_model.h"
#include "door/terminal/terminal.h"
#include "tests/screens/main_screen_rows.h"
#include "tests/support/caller_screen.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::screens {
namespace {

using terminal::Cell;
using terminal::ScreenModel;
using testing::CallerScreen;

// Takes the column first, as the screen classes do, although the sequence itself carries the row
// first: At(19, 23) gives "23;19".
std::string At(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The places of differing cells, "column,row" each, for readable failures.
std::string DifferingCells(const ScreenModel& a, const ScreenModel& b) {
  // An empty result means that the two screens agree in every cell, which is how the tests below
  // state that nothing changed.
  std::string cells;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (!(a.At(column, row) == b.At(column, row))) cells += std::to_string(column) + "," + std::to_string(row) + " ";
    }
  }
  return cells;
}

// Interprets a picture as the caller's terminal would and notes every use of something a BBS
// terminal may take differently: sequences outside the small set DOS terminals share, a line
// end or relative move right after column 80 (where terminals disagree about the cursor), a
// write of row 25 column 80 or a line feed on row 25 (both scroll).
class PictureChecker : public AnsiListener {
 public:
  // The checker and its screen work on the same model. The callbacks can therefore read from it
  // where the next byte will land, provided they check before they pass the byte on.
  explicit PictureChecker(ScreenModel& model) : model_(model), screen_(model) {}

  void Check(std::string_view bytes) { parser_.Feed(bytes, *this); }
  const std::vector<std::string>& faults() const { return faults_; }

  void Print(uint8_t glyph) override {
    static const std::set<uint8_t> kBlocksAndBoxes = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xB3, 0xB4, 0xBF,
                                                      0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xD9, 0xDA};
    // Plain ASCII from 0x20 to 0x7E passes, and above that only the listed codes; 0xCD is not
    // among them, so a double line box is reported.
    if (!(glyph >= 0x20 && glyph < 0x7F) && !kBlocksAndBoxes.contains(glyph)) Fault("glyph " + std::to_string(glyph));
    if (model_.CursorColumn() == 80 && model_.CursorRow() == 25) Fault("writes row 25 column 80");
    // Has to be read before the glyph is printed, because printing moves the cursor and the column
    // just written could no longer be told from it.
    const bool lastColumn = model_.CursorColumn() == 80;
    screen_.Print(glyph);
    afterColumn80_ = lastColumn;
  }

  void Control(uint8_t byte) override {
    if (byte != '\r' && byte != '\n') Fault("control " + std::to_string(byte));
    // In "xy\r\n" started at column 79, the y lands on column 80, the carriage return is reported
    // and clears the flag, and the line feed then passes. One such line end thus gives one fault.
    if (afterColumn80_) Fault("line end right after column 80");
    if (byte == '\n' && model_.CursorRow() == 25) Fault("line feed on row 25 scrolls");
    screen_.Control(byte);
    afterColumn80_ = false;
  }

  void Csi(const std::vector<int>& params, std::string_view intermediates, bool privateMarker,
           uint8_t finalByte) override {
    const std::string name(1, static_cast<char>(finalByte));
    if (privateMarker || !intermediates.empty()) Fault("marked sequence " + name);
    // True only when exactly this many parameters came and none is negative. The callers test it
    // before they look at params[0], so an empty list is never indexed.
    auto given = [&](std::size_t count) {
      if (params.size() != count) return false;
      for (int p : params) {
        if (p < 0) return false;
      }
      return true;
    };
    switch (finalByte) {
      case 'm':
        // A colour change leaves the flag for column 80 alone, since it does not settle where the
        // cursor is. A save that follows x, then "\x1b[0m", at column 80 is therefore still
        // reported.
        for (int p : params) {
          if (!(p == 0 || p == 1 || p == 5 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47))) {
            Fault("rendition " + std::to_string(p));
          }
        }
        if (params.empty()) Fault("rendition without parameters");
        break;
      case 'H':
        if (!given(2)) Fault("position without row and column");
        // An absolute position ends the doubt about the cursor, whatever was printed before it.
        afterColumn80_ = false;
        break;
      case 'A': case 'B': case 'C': case 'D':
        if (!given(1) || params[0] < 1) Fault("move " + name + " without a count");
        // Moves share the check below with the save, because both start from the current cursor: a
        // relative move would end elsewhere, and a save would keep the wrong place, on a terminal
        // that wraps differently.
        [[fallthrough]];
      case 's':
        if (afterColumn80_) Fault("relative " + name + " right after column 80");
        afterColumn80_ = false;
        break;
      case 'u':
        afterColumn80_ = false;
        break;
      case 'J':
        if (!given(1) || params[0] != 2) Fault("erase other than the whole screen");
        afterColumn80_ = false;
        break;
      default:
        Fault("sequence " + name);
    }
    // Passed on even after a fault, so the model keeps following the picture and later faults
    // carry the right position.
    screen_.Csi(params, intermediates, privateMarker, finalByte);
  }

  void Escape(std::string_view, uint8_t finalByte) override { Fault("escape " + std::to_string(finalByte)); }

 private:
  void Fault(const std::string& what) {
    // Called before the operation reaches the screen, so the place named is where the cursor stood
    // when the offending byte arrived.
    faults_.push_back(what + " at column " + std::to_string(model_.CursorColumn()) + ", row " +
                      std::to_string(model_.CursorRow()));
  }

  // Held by reference and shared with screen_, so the model must outlive the checker.
  ScreenModel& model_;
  terminal::AnsiScreen screen_;
  AnsiParser parser_;
  std::vector<std::string> faults_;
  // Set while the last glyph printed went into column 80 and nothing has yet fixed the cursor's
  // place.
  bool afterColumn80_ = false;
};

struct PictureCase {
  const char* name;
  std::string_view before;  // what is on the screen when the picture is sent
  std::string_view picture;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureStructureTest : public ::testing::TestWithParam<PictureCase> {};

// The flash block carries neither its start position nor its colour, so it needs this lead: the
// title, the cursor at column 19, row 23, and bright yellow.
std::string FlashLead() { return std::string(kTitlePicture) + At(19, 23) + "\x1b[1;33m"; }

TEST_P(PictureStructureTest, UsesOnlyWhatEveryBbsTerminalShowsAlike) {
  ScreenModel model;
  // Applied without checking, as only the picture itself is under test. This screen lives for one
  // statement, and the checker starts from what it left in the model, including the cursor.
  terminal::AnsiScreen(model).Feed(GetParam().before);
  PictureChecker checker(model);
  checker.Check(GetParam().picture);
  std::string faults;
  for (const std::string& fault : checker.faults()) faults += fault + "\n";
  EXPECT_TRUE(checker.faults().empty()) << faults;
}

TEST_P(PictureStructureTest, MonochromeRuleFindsNothingToChange) {
  // Sent in pieces through the writer, a "31;" would turn red into black for a caller
  // without colour, and differently depending on where the pieces are cut.
  EXPECT_EQ(GetParam().picture.find("31;"), std::string_view::npos);
}

TEST_P(PictureStructureTest, EndsWithALineEndOffThePicture) {
  EXPECT_TRUE(GetParam().picture.ends_with("\r\n"));
  CallerScreen screen;
  screen.Feed(GetParam().before);
  screen.Feed(GetParam().picture);
  // Ending in column 1 at row 23 or lower keeps whatever is written next off the drawing.
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_GE(screen.CursorRow(), 23);
}

// The test case keeps only a view of this text, so it needs storage that lives as long as the
// tests; a temporary would be gone before they run.
const std::string kFlashLead = FlashLead();

INSTANTIATE_TEST_SUITE_P(Pictures, PictureStructureTest,
                         ::testing::Values(PictureCase{"Title", "", kTitlePicture},
                                           PictureCase{"FlashBlock", kFlashLead, kFlashBlock},
                                           PictureCase{"MainScreen", "", kMainScreenPicture}),
                         [](const ::testing::TestParamInfo<PictureCase>& param) { return std::string(param.param.name); });

struct BadCase {
  const char* what;
  std::string_view bytes;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class PictureCheckerTest : public ::testing::TestWithParam<BadCase> {};

// The check above is only as good as what it notices.
TEST_P(PictureCheckerTest, NoticesIt) {
  ScreenModel model;
  PictureChecker checker(model);
  checker.Check(GetParam().bytes);
  // Asks only that something is reported, not which fault, so each case should break just the rule
  // it is named after.
  EXPECT_FALSE(checker.faults().empty());
}

// The two cases on row 25 differ: "LastCell" writes the corner cell, while in "Scrolls" the
// carriage return is fine and only the line feed is reported. "MoveWithoutCount" and "Home" leave
// out parameters that have defaults, which the checker does not accept.
INSTANTIATE_TEST_SUITE_P(
    Faults, PictureCheckerTest,
    ::testing::Values(BadCase{"LineEndAfterColumn80", "\x1b[3;79Hxy\r\n"},
                      BadCase{"RelativeMoveAfterColumn80", "\x1b[3;80Hx\x1b[1B"},
                      BadCase{"SaveAfterColumn80", "\x1b[3;80Hx\x1b[0m\x1b[s"},
                      BadCase{"LastCell", "\x1b[25;80Hx"}, BadCase{"Scrolls", "\x1b[25;1H\r\n"},
                      BadCase{"EraseLine", "\x1b[K"}, BadCase{"Reverse", "\x1b[7m"},
                      BadCase{"MoveWithoutCount", "\x1b[C"}, BadCase{"Home", "\x1b[H"},
                      BadCase{"Tab", "\t"}, BadCase{"DoubleLineBox", "\xCD"},
                      BadCase{"PrivateMode", "\x1b[?7l"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.what); });

// ---- Main screen ----

class MainScreenPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.Feed(kMainScreenPicture); }
  // Feeds bytes to a second screen that also holds the picture and reports the cells they change.
  std::string CellsChangedBy(std::string_view bytes) {
    // The extra bytes go to a second screen, and screen stays the reference. An empty result says
    // that the bytes draw exactly what the picture already shows there, colours included.
    CallerScreen other;
    other.Feed(kMainScreenPicture);
    other.Feed(bytes);
    return DifferingCells(screen.model(), other.model());
  }
  CallerScreen screen;
};

TEST_F(MainScreenPictureTest, ValuesWrittenAtTheirPlacesFollowTheirLabels) {
  // As start-up and the status panel write them.
  screen.Feed(At(10, 5) + "\x1b[33;1mSam Caller");
  screen.Feed(At(15, 6) + "\x1b[32;1m12 ");
  screen.Feed(At(24, 6) + "\x1b[1;32m150");
  screen.Feed(At(14, 7) + "\x1b[36m      1,234.50 ");
  screen.Feed(At(18, 8) + "\x1b[36m     10.00 ");
  screen.Feed(At(21, 10) + "\x1b[37;1;1m45 Min. ");
  // The values must fit between the fixed parts without touching them: the bank amount is 15
  // characters from column 14 and ends on column 28, inside the frame. Rows 13 to 22 come from the
  // shared card table text.
  EXPECT_TRUE(testing::ScreenMatches(screen.model(), std::string(R"( ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 █     The Kestrine Poker  ▄ ██                    MAIN MENU   ▄               █
 █    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ██                  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀               █
 █────────┤ Status ├─────────██                                                █
 █ Name :Sam Caller          ██   Change Bet       View Values   +Challenge    █
 █ Ranking :# 12   of  150   ██   Deal Hand        Top Winners   Your Stats    █
 █ Bank    :$      1,234.50  ██   Refresh Screen   Near Ranks    Quit Poker    █
 █ Current Bet :$     10.00  ██                                                █
 █───────────────────────────██                                                █
 █    Time Left  :  45 Min.  ██  Use Arrow Keys to Move - <Enter> to Select    █
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)" "\n" +
                                                      std::string(testing::kCardTableRows))));
}

TEST_F(MainScreenPictureTest, LabelsEndRightBeforeTheirValues) {
  struct Label {
    int column, row;
    const char* text;  // the label, ending in the cell before the value
  };
  // A label's start plus its length gives the column where the test above writes the value: "Bank
  // :$" has 10 characters from column 4, so the amount starts at 14.
  const Label labels[] = {{4, 5, "Name :"}, {4, 6, "Ranking :# "}, {4, 7, "Bank    :$"},
                          {4, 8, "Current Bet :$"}, {7, 10, "Time Left  :  "}};
  for (const Label& label : labels) {
    SCOPED_TRACE(label.text);
    const int length = static_cast<int>(std::string_view(label.text).size());
    EXPECT_EQ(screen.Text(label.column, label.row, length), label.text);
  }
  EXPECT_EQ(screen.At(9, 5).attribute, 0x0C);    // bright red colon
  EXPECT_EQ(screen.At(13, 7).attribute, 0x0D);   // bright magenta dollar sign
  EXPECT_EQ(screen.At(13, 6).attribute, 0x0D);   // and place sign
  EXPECT_EQ(screen.At(7, 10).attribute, 0x0F);   // bright white time label
}

TEST_F(MainScreenPictureTest, FourDigitPlaceLeavesTheWordOfStanding) {
  // 1999 players fit in the table: the longest place and its trailing blank end before "of".
  screen.Feed(At(15, 6) + "\x1b[32;1m1999 " + At(24, 6) + "\x1b[1;32m2000");
  // "1999 " takes columns 15 to 19 and "of" starts at 20; the total begins at 24 and ends on 27,
  // the last of the 24 cells read here.
  EXPECT_EQ(screen.Text(4, 6, 24), "Ranking :# 1999 of  2000");
}

TEST_F(MainScreenPictureTest, MenuItemsAreExactlyWhatTheMenuDrawsOverThem) {
  Menu menu;
  SetMenuItems(menu, MenuKind::Main);
  for (int item = 1; item <= 9; ++item) {
    SCOPED_TRACE(item);
    // The plain style of the item, as the menu redraws it after the light bar leaves.
    const std::string plain = At(ItemColumn(item), ItemRow(item)) + "\x1b[1m" + menu.items[item - 1];
    EXPECT_EQ(CellsChangedBy(plain), "");
    // The hot key must be the first letter of the drawn item, such as the C at column 35, row 5.
    // The cast is needed because glyphs are unsigned bytes.
    EXPECT_EQ(screen.At(ItemColumn(item), ItemRow(item)).glyph, static_cast<uint8_t>(HotKey(menu, item)));
  }
}

TEST_F(MainScreenPictureTest, MenuTitleAndHelpAreWhereTheMenuPanelPutsThem) {
  EXPECT_EQ(screen.Text(52, 2, 9), "MAIN MENU");
  EXPECT_EQ(screen.At(52, 2).attribute, 0x5E);  // bright yellow on magenta
  EXPECT_EQ(screen.Text(34, 10, 42), "Use Arrow Keys to Move - <Enter> to Select");
  EXPECT_EQ(screen.At(34, 10).attribute, 0x03);
  // The redrawn line has one blank before the 42 characters of help and two after, so it covers
  // columns 33 to 77. Those edge cells must already be blank in the same way.
  EXPECT_EQ(CellsChangedBy(At(33, 10) + "\x1b[0;36m Use Arrow Keys to Move - <Enter> to Select  "), "");
}

TEST_F(MainScreenPictureTest, HoldLabelsAreThePlainHoldMarkers) {
  for (int position = 1; position <= 5; ++position) {
    SCOPED_TRACE(position);
    // The slots repeat every 16 columns, which puts the markers at 6, 22, 38, 54 and 70.
    const int column = 6 + 16 * (position - 1);
    EXPECT_EQ(screen.Text(column, 13, 6), " Hold ");
    EXPECT_EQ(CellsChangedBy(At(column, 13) + "\x1b[0;1;46m Hold \x1b[0m"), "");
  }
}

TEST_F(MainScreenPictureTest, CardSlotsHoldTheCardBackWithTheNameOnTwoDiagonals) {
  struct Letter {
    int boxColumn, boxRow;  // within the 7 by 5 box, from 1
    char letter;
  };
  const Letter kLetters[] = {{1, 1, 'K'}, {2, 2, 'e'}, {3, 3, 's'}, {4, 4, 't'},
                             {4, 2, 'r'}, {5, 3, 'i'}, {6, 4, 'n'}, {7, 5, 'e'}};
  for (int position = 1; position <= 5; ++position) {
    SCOPED_TRACE(position);
    const int left = 4 + 16 * (position - 1);
    for (const Letter& l : kLetters) {
      // The box starts two columns and one row inside the slot. For the first card, left is 4, so
      // the K at box place 1,1 is expected at column 6, row 16.
      const Cell& cell = screen.At(left + 1 + l.boxColumn, 15 + l.boxRow);
      EXPECT_EQ(cell.glyph, static_cast<uint8_t>(l.letter)) << l.letter;
      EXPECT_EQ(cell.attribute, 0x4F) << l.letter;  // bright white on red
    }
    // The two-column border of dark shade, red on white, all round the box.
    for (int row = 15; row <= 21; ++row) {
      for (int column = left; column < left + 11; ++column) {
        // A slot is 11 columns by 7 rows. Taking away two columns at each side and one row at the
        // top and bottom leaves the 7 by 5 box, columns left + 2 to left + 8.
        const bool border = row == 15 || row == 21 || column < left + 2 || column > left + 8;
        const Cell& cell = screen.At(column, row);
        if (border) {
          EXPECT_EQ(cell.glyph, 0xB2) << column << "," << row;
          EXPECT_EQ(cell.attribute, 0x74) << column << "," << row;
        } else {
          EXPECT_EQ(cell.attribute, 0x4F) << column << "," << row;
        }
      }
    }
    // The slot ends where the table shading starts again.
    EXPECT_EQ(screen.At(left - 1, 18).glyph, 0xB0);
    EXPECT_EQ(screen.At(left + 11, 18).glyph, 0xB0);
  }
}

TEST_F(MainScreenPictureTest, CardTableEdgeIsTheShadingThatScreensRestore) {
  // The restoring text is 39 cells long and covers columns 27 to 65. It leaves no mark only if the
  // picture uses the same glyph and the same green on black there.
  EXPECT_EQ(CellsChangedBy(At(27, 12) + "\x1b[0;32;40m" + std::string(39, '\xB0')), "");
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(screen.At(column, 12).glyph, 0xB0) << column;
    EXPECT_EQ(screen.At(column, 22).attribute, 0x02) << column;
  }
}

TEST_F(MainScreenPictureTest, LeavesTheMessageRowsBlank) {
  for (int row = 23; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(screen.At(column, row).glyph, ' ') << column << "," << row;
  }
}

// Drawn through the door's own writer and menu code.
class MainScreenOnTheDoorTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse. Each one is given references to
  // those above it, so the clock has to stay first and the terminal last.
  testing::VirtualClock clock;
  testing::ScriptedKeyboard keyboard{clock};
  testing::FakeLineDevice line{clock};
  terminal::ComPort port{line, clock, clock};
  terminal::LocalConsole console{keyboard, clock, clock, nullptr};
  terminal::Terminal terminal{console, port, clock, clock};
};

TEST_F(MainScreenOnTheDoorTest, ReachesTheCallerByteForByteWithoutColour) {
  ASSERT_TRUE(port.OpenPort(1, 2400));
  terminal.SetLocalMode(false);
  terminal.SetColourMonitor(false);
  DrawMainScreenPicture(terminal);
  // Pushes out what the port still holds, so that line.sent contains the whole picture before it
  // is compared.
  port.Flush();
  EXPECT_EQ(line.sent, testing::WithHomeAfterClear(kMainScreenPicture));
}

TEST_F(MainScreenOnTheDoorTest, RedrawingTheMenuPanelChangesNothing) {
  terminal.SetLocalMode(true);
  DrawMainScreenPicture(terminal);
  // This has to be a copy: the panel is drawn on the same console, and a reference would compare
  // the screen with itself.
  const ScreenModel drawn = console.screen();
  Menu menu;
  SetMenuItems(menu, MenuKind::Main);
  DrawMenuPanel(terminal, menu, kMainMenuTitle);
  EXPECT_EQ(DifferingCells(drawn, console.screen()), "");
}

// ---- Title ----

class TitlePictureTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.Feed(kTitlePicture); }
  // The columns, between from and to, of cells that show something on the given rows.
  std::pair<int, int> Extent(int firstRow, int lastRow, int from, int to) {
    // The limits start reversed, so an area with nothing in it returns 99 and 0, and a loop from
    // low to high then does not run at all.
    int low = 99, high = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = from; column <= to; ++column) {
        if (screen.At(column, row).glyph != ' ') {
          low = std::min(low, column);
          high = std::max(high, column);
        }
      }
    }
    return {low, high};
  }
  CallerScreen screen;
};

TEST_F(TitlePictureTest, WordsStandAtTheirPlaces) {
  struct Words {
    int column, row;
    const char* text;
    uint8_t attribute;
  };
  const Words kWords[] = {
      {35, 1, "Welcome To", 0x0B},     {38, 3, "THE", 0x5A},
      {34, 18, "Version 1.0", 0x5A},   {34, 23, "{ 12-22-2026 }", 0x0E},
      {66, 22, "Press ANY KEY", 0x0B}, {66, 23, "to Continue...", 0x0B},
  };
  for (const Words& words : kWords) {
    SCOPED_TRACE(words.text);
    const int length = static_cast<int>(std::string_view(words.text).size());
    EXPECT_EQ(screen.Text(words.column, words.row, length), words.text);
    // Only the first cell of each text is checked for its colour, 0x5A being bright green on
    // magenta and 0x0B bright cyan on black.
    EXPECT_EQ(screen.At(words.column, words.row).attribute, words.attribute);
  }
  for (int row = 20; row <= 22; ++row) {
    const auto [low, high] = Extent(row, row, 21, 60);
    for (int column = low; column <= high; ++column) {
      // Blanks between the words are passed over, since a foreground colour does not show on them.
      if (screen.At(column, row).glyph != ' ') {
        EXPECT_EQ(screen.At(column, row).attribute, 0x0F) << column;
      }
    }
  }
  EXPECT_NE(screen.model().RowText(20).find("Kestrine team"), std::string::npos);
}

TEST_F(TitlePictureTest, BlockLettersFillTheirColumns) {
  // Inside the frames: Kestrine between its blue bands, POKER between the narrow edges.
  EXPECT_EQ(Extent(6, 10, 4, 77), std::make_pair(9, 71));
  // The result equals the limits of the search, so the letters touch both edges of the inside;
  // glyphs beyond column 21 or 60 would not be noticed here.
  EXPECT_EQ(Extent(13, 17, 21, 60), std::make_pair(21, 60));
  for (int row = 6; row <= 10; ++row) {
    for (int column = 9; column <= 71; ++column) {
      const Cell& cell = screen.At(column, row);
      if (cell.glyph == ' ') continue;
      EXPECT_TRUE(cell.glyph == 0xDC || cell.glyph == 0xDF) << column << "," << row;
      // Drops the bright bit and the background, so 0x0C and 0x04 both count as red (4), and 0x0D
      // and 0x05 as magenta (5).
      const uint8_t foreground = cell.attribute & 0x07;
      EXPECT_TRUE(foreground == 4 || foreground == 5) << column << "," << row;  // red or magenta
    }
  }
}

TEST_F(TitlePictureTest, LeavesTheLastTwoRowsBlank) {
  for (int row = 24; row <= 25; ++row) EXPECT_EQ(screen.model().RowText(row), std::string(80, ' '));
}

TEST(FlashBlock, RecoloursOnlyTheFrameEdgesInTheColourSetBeforeIt) {
  CallerScreen title, flashed;
  title.Feed(kTitlePicture);
  // The lead already contains the title, so this screen differs from the other one only by the
  // flash block and the colour set for it.
  flashed.Feed(FlashLead());
  flashed.Feed(kFlashBlock);
  int recoloured = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& before = title.At(column, row);
      const Cell& after = flashed.At(column, row);
      // Checked for every cell, changed or not, so the block may recolour the frame but never
      // alter its shape.
      EXPECT_EQ(after.glyph, before.glyph) << column << "," << row;
      if (after.attribute != before.attribute) {
        ++recoloured;
        EXPECT_TRUE(after.glyph == 0xB0 || after.glyph == 0xB1) << column << "," << row;
        // 0x0E is the bright yellow of the lead. Another value would mean that the block sets a
        // colour of its own, and the frame could not flash in the one chosen before it.
        EXPECT_EQ(after.attribute, 0x0E) << column << "," << row;
      }
    }
  }
  // Without this, a block that changed nothing would get through the loop above.
  EXPECT_GT(recoloured, 0);
  // Every edge of the narrow frame flashes.
  for (int row = 13; row <= 23; ++row) {
    for (int column : {19, 20, 61, 62}) EXPECT_EQ(flashed.At(column, row).attribute, 0x0E) << column << "," << row;
  }
  // The first byte draws at the place the cursor was put.
  EXPECT_EQ(static_cast<uint8_t>(kFlashBlock[0]), title.At(19, 23).glyph);
}

}  // namespace
}  // namespace kestrine::screens
