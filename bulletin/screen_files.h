#pragma once
// One screen of the model in the three forms a BBS puts out: code page 437 ANSI for its
// callers, plain ASCII, and a web page. All three stop after the last row that holds anything
// but plain blanks.
#include <cstdint>
#include <string>
#include <string_view>

#include "door/terminal/screen_model.h"

namespace kestrine::bulletin {

// The rows that hold more than blanks in the plain colours (0 when none does).
int UsedRows(const terminal::ScreenModel& screen);

// The screen as a BBS shows a file: a reset and a clear, then row by row, colours changed
// only where they change, blanks in the plain colours at a row's end left out, CR LF between
// rows (none after a row that fills the width: the terminal has wrapped already) and a reset
// at the end. No SAUCE record. Bytes a terminal would act on rather than draw are blanks.
std::string AnsiFile(const terminal::ScreenModel& screen);

// The nearest ASCII of a code page 437 glyph: lines and blocks as + - | (a block is the
// bulletin's frame), accented letters as their letter, other letters and signs as the nearest
// ASCII or '?' where there is none; the pictures of the control codes as '?' and 0 as a blank.
char AsciiGlyph(uint8_t glyph);
// Each row's glyphs as AsciiGlyph gives them, trailing blanks left out, each ended by CR LF.
std::string AsciiFile(const terminal::ScreenModel& screen);

// The classes a cell's attribute gets in HtmlPage: "fN bM" (foreground 0-15, background
// 0-7) and " k" when it blinks.
std::string CssClasses(uint8_t attribute);
// A page of its own, in UTF-8, with no script and nothing fetched: the rows as a <pre> of
// spans, each a run of one attribute, every row's 80 cells, rows parted by '\n'. Blinking
// text blinks unless the reader asks for reduced motion. The title is code page 437.
std::string HtmlPage(const terminal::ScreenModel& screen, std::string_view title);

}  // namespace kestrine::bulletin
