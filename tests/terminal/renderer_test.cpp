/*
 * Checks that the bytes from Render bring a simulated host terminal to the same picture as a
 * ScreenModel. Render compares the model with a HostView, its record of what the host shows,
 * returns the bytes for the difference and updates that record. A view therefore belongs to one
 * host, which must be fed the output of every Render in order. Some tests compare the resulting
 * screens, others the exact bytes.
 */
#include "door/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/caller_screen.h"

namespace kestrine::terminal {
namespace {

using kestrine::testing::XtermScreen;

// The host shows the model exactly, cursor included.
::testing::AssertionResult HostShows(const XtermScreen& host, const ScreenModel& model) {
  // Stray sequences and scrolling fail first, since the cells could still match by luck after
  // either of them.
  if (!host.problems.empty()) return ::testing::AssertionFailure() << "renderer sent: " << host.problems;
  if (host.scrolls != 0) return ::testing::AssertionFailure() << "the host scrolled " << host.scrolls << " times";
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const Cell& shown = host.cells[XtermScreen::Index(column, row)];
      const Cell& wanted = model.At(column, row);
      // 0x00 is drawn as a blank, which is what the sysop sees.
      const Cell expected = wanted.glyph == 0 ? Cell{' ', wanted.attribute} : wanted;
      if (!(shown == expected)) {
        return ::testing::AssertionFailure() << "cell " << column << "," << row << " shows glyph "
                                             << int(shown.glyph) << " attribute " << int(shown.attribute)
                                             << ", wanted " << int(expected.glyph) << " " << int(expected.attribute);
      }
    }
  }
  if (host.column != model.CursorColumn() || host.row != model.CursorRow()) {
    return ::testing::AssertionFailure() << "cursor at " << host.column << "," << host.row << ", wanted "
                                         << model.CursorColumn() << "," << model.CursorRow();
  }
  return ::testing::AssertionSuccess();
}

// Positions include column 80 of row 25, where Put scrolls the model, so scrolled pictures get
// tested too. The last move takes the cursor away from the end of the last glyph; with a count of
// 0 it is the sole change.
void Scribble(ScreenModel& model, std::mt19937& random, int count) {
  std::uniform_int_distribution<int> byte(0, 255), column(1, 80), row(1, 25);
  for (int i = 0; i < count; ++i) {
    model.MoveTo(column(random), row(random));
    model.SetAttribute(static_cast<uint8_t>(byte(random)));
    model.Put(static_cast<uint8_t>(byte(random)));
  }
  model.MoveTo(column(random), row(random));
}

TEST(Renderer, FirstFrameDrawsTheWholeScreen) {
  std::mt19937 random(7);
  ScreenModel model;
  Scribble(model, random, 3000);
  HostView view;
  XtermScreen host;
  host.Feed(Render(view, model));
  EXPECT_TRUE(HostShows(host, model));
}

TEST(Renderer, LaterFramesBringTheHostAlongStepByStep) {
  std::mt19937 random(11);
  ScreenModel model;
  HostView view;
  XtermScreen host;
  for (int frame = 0; frame < 200; ++frame) {
    SCOPED_TRACE(frame);
    Scribble(model, random, frame % 7);
    host.Feed(Render(view, model));
    // Stops at the first bad frame, because each later frame builds on what the host shows now.
    ASSERT_TRUE(HostShows(host, model));
  }
}

TEST(Renderer, APictureThroughTheInterpreterRoundTrips) {
  kestrine::testing::CallerScreen screen;
  // The six blanks at the end start at column 75 of row 25 and so reach column 80, the corner
  // where a careless renderer would scroll the host.
  screen.Feed("\x1b[0;40m\x1b[2J\x1b[1;33;45m\x1b[2;8HThe Kestrine Poker\x1b[0;32;46m\x1b[3;8H\xdf\xdf\xdf"
              "\x1b[5;4H\x1b[1;36mName\x1b[31m:\x1b[0;5;31;47m\x03\x04\x05\x06\x1b[25;75H\x1b[44m      ");
  HostView view;
  XtermScreen host;
  host.Feed(Render(view, screen.model()));
  EXPECT_TRUE(HostShows(host, screen.model()));
}

TEST(Renderer, NothingChangedSendsNothing) {
  ScreenModel model;
  model.MoveTo(10, 10);
  model.Put('x');
  HostView view;
  // The bytes are dropped on purpose: Render has already noted them in the view as shown.
  Render(view, model);
  EXPECT_EQ(Render(view, model), "");
}

TEST(Renderer, OnlyChangedCellsAndChangedColoursAreSent) {
  ScreenModel model;
  HostView view;
  Render(view, model);
  model.MoveTo(5, 3);
  model.SetAttribute(0x1E);
  model.Put('A');
  model.Put('B');
  model.MoveTo(1, 1);
  // The sequence puts the row first, so column 5, row 3 becomes "3;5H". In 0x1E the low digit 14
  // is bright yellow (93) and the high digit 1 is blue (44). B needs no move, as writing A left
  // the host's cursor there; the last move brings it to the model's cursor.
  EXPECT_EQ(Render(view, model), "\x1b[3;5H\x1b[93;44mAB\x1b[1;1H");
  model.MoveTo(6, 3);
  model.Put('C');  // same colour as last sent: no colour sequence
  model.MoveTo(1, 1);
  EXPECT_EQ(Render(view, model), "\x1b[3;6HC\x1b[1;1H");
}

TEST(Renderer, ContentBytesNeverReachTheHostAsThemselves) {
  ScreenModel model;
  // The literal is split after \x9b because the 6 would otherwise be read as another hex digit.
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\r\n\x9b" "6n\x00";
  for (char c : hostile) model.Put(static_cast<uint8_t>(c));
  HostView view;
  const std::string bytes = Render(view, model);
  EXPECT_EQ(bytes.find("owned\x07"), std::string::npos);
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
  EXPECT_EQ(bytes.find('\x07'), std::string::npos);
  // Each control byte goes out as the picture its code page glyph has: 0x07 as •, CR as ♪, LF as
  // ◙.
  EXPECT_NE(bytes.find("←]0;owned•←[2J♪◙¢6n"), std::string::npos);
  XtermScreen host;
  host.Feed(bytes);
  EXPECT_TRUE(HostShows(host, model));
}

TEST(Renderer, TheBottomRightCellDoesNotScrollTheHost) {
  ScreenModel model;
  HostView view;
  XtermScreen host;
  host.Feed(Render(view, model));
  model.MoveTo(79, 25);
  model.Put('y');
  model.SetAttribute(0x70);
  model.MoveTo(80, 25);
  // The y and z end up in row 24 above a new row in 0x70. The host must get there by redrawing,
  // since HostShows rejects any scroll.
  model.Put('z');  // the model itself scrolls here, as a BBS terminal does
  host.Feed(Render(view, model));
  EXPECT_TRUE(HostShows(host, model));
  // Written without scrolling, then a glyph right after it.
  ScreenModel second;
  second.MoveTo(80, 24);
  second.Put('a');
  second.Put('b');
  // The view still describes the first model's picture, so this also shows that a view can move on
  // to another model.
  host.Feed(Render(view, second));
  EXPECT_TRUE(HostShows(host, second));
}

TEST(Renderer, UnknownViewStartsWithAClearScreen) {
  ScreenModel model;
  HostView view;
  EXPECT_EQ(Render(view, model), "\x1b[0m\x1b[H\x1b[2J");
  view.known = false;
  // The first 11 characters are the three sequences of 4, 3 and 4 bytes. The test leaves open what
  // follows them.
  EXPECT_EQ(Render(view, model).substr(0, 11), "\x1b[0m\x1b[H\x1b[2J");
}

TEST(RenderAttribute, SendsOnlyWhatChanged) {
  struct Case {
    // An int, so that -1 can stand for an unknown colour; the bytes then start with a reset and
    // name both colours.
    int from;
    uint8_t to;
    const char* bytes;
  };
  // The colour numbers differ between the two sides: 4 is red in the attribute but 1 in the
  // sequence. So 0x74 to 0x47 turns red on grey into grey on red, "37;41". Bit 7 is blinking,
  // switched by 5 and 25.
  const Case cases[] = {
      {-1, 0x07, "\x1b[0;37;40m"},  {-1, 0x9E, "\x1b[0;5;93;44m"}, {0x07, 0x07, ""},
      {0x07, 0x0F, "\x1b[97m"},     {0x0F, 0x07, "\x1b[37m"},      {0x07, 0x87, "\x1b[5m"},
      {0x87, 0x07, "\x1b[25m"},     {0x07, 0x1E, "\x1b[93;44m"},   {0x1E, 0x14, "\x1b[31m"},
      {0x74, 0x47, "\x1b[37;41m"},  {0x00, 0x70, "\x1b[47m"},      {0x06, 0x03, "\x1b[36m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << int(c.to));
    EXPECT_EQ(RenderAttribute(c.from, c.to), c.bytes);
  }
}

}  // namespace
}  // namespace kestrine::terminal
