#include "bulletin/screen_files.h"

#include <array>

#include "common/cp437.h"

namespace kestrine::bulletin {

using terminal::Cell;
using terminal::ScreenModel;

namespace {

constexpr Cell kPlainBlank{' ', terminal::kDefaultAttribute};

int UsedColumns(const ScreenModel& screen, int row) {
  int last = ScreenModel::kColumns;
  while (last > 0 && screen.At(last, row) == kPlainBlank) --last;
  return last;
}

// What takes the terminal from one attribute to another. ANSI.SYS knows no way to turn bright
// or blink off but the reset, so losing either starts again from it.
std::string Sgr(uint8_t from, uint8_t to) {
  std::string codes;
  auto add = [&codes](const std::string& code) {
    if (!codes.empty()) codes += ';';
    codes += code;
  };
  if ((from & ~to) & 0x88) {
    add("0");
    from = terminal::kDefaultAttribute;
  }
  if ((to & ~from) & 0x08) add("1");
  if ((to & ~from) & 0x80) add("5");
  if ((from ^ to) & 0x07) add("3" + std::to_string(terminal::PcToAnsiColour(to & 0x07)));
  if ((from ^ to) & 0x70) add("4" + std::to_string(terminal::PcToAnsiColour((to >> 4) & 0x07)));
  return "\x1b[" + codes + "m";
}

// The bytes a terminal or viewer acts on rather than draws: the bell, backspace, tab, the line
// ends, DOS's end of file (which also starts a SAUCE record) and Escape; 0 is a blank anyway.
uint8_t Drawable(uint8_t glyph) {
  switch (glyph) {
    case 0x00: case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0D: case 0x1A: case 0x1B: return ' ';
    default: return glyph;
  }
}

// 0x80 to 0xFF. Double lines are lines as well; shades and blocks are what the frame is made of.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"  // 80: accented letters
    "EaAooouuyOUcLYPf"  // 90
    "aiounNao?--?" "?!<>"  // A0 (split: "??" starts a trigraph)
    ".:#|++++++|+++++"  // B0: shades, then lines
    "++++-++++++++-++"  // C0
    "+++++++++++|-||-"  // D0: lines, then blocks (full, lower half, left half, right half, upper half)
    "asGpSsutFOOd?fen"  // E0: Greek letters and signs
    "=?><?" "?/~o..vn2# ";  // F0
static_assert(kHighAscii.size() == 128);

const char* const kPalette[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                  "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                  "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

void AppendEscaped(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

std::string Style() {
  std::string css =
      "body { margin: 16px; background: #202020; }\n"
      "pre.screen { display: inline-block; margin: 0; padding: 0; background: #000000; color: #aaaaaa;\n"
      "  font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", \"Courier New\", monospace;\n"
      "  font-size: 13.75px; line-height: 16px; }\n";
  for (int i = 0; i < 16; ++i) css += ".f" + std::to_string(i) + " { color: " + kPalette[i] + "; }\n";
  for (int i = 0; i < 8; ++i) css += ".b" + std::to_string(i) + " { background: " + kPalette[i] + "; }\n";
  // The PC blinks a character by showing its background in its place, about twice a second.
  css +=
      ".k { animation: blink 1.07s step-end infinite; }\n"
      "@keyframes blink { 50% { color: transparent; } }\n"
      "@media (prefers-reduced-motion: reduce) { .k { animation: none; } }\n";
  return css;
}

}  // namespace

int UsedRows(const ScreenModel& screen) {
  int last = ScreenModel::kRows;
  while (last > 0 && UsedColumns(screen, last) == 0) --last;
  return last;
}

std::string AnsiFile(const ScreenModel& screen) {
  std::string out = "\x1b[0m\x1b[2J";
  uint8_t attribute = terminal::kDefaultAttribute;
  const int rows = UsedRows(screen);
  for (int row = 1; row <= rows; ++row) {
    const int columns = UsedColumns(screen, row);
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (cell.attribute != attribute) out += Sgr(attribute, cell.attribute);
      attribute = cell.attribute;
      out += static_cast<char>(Drawable(cell.glyph));
    }
    if (row < rows && columns < ScreenModel::kColumns) out += "\r\n";
  }
  return out + "\x1b[0m";
}

char AsciiGlyph(uint8_t glyph) {
  if (glyph == 0) return ' ';
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<char>(glyph);
  if (glyph >= 0x80) return kHighAscii[glyph - 0x80];
  return '?';
}

std::string AsciiFile(const ScreenModel& screen) {
  std::string out;
  const int rows = UsedRows(screen);
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) line += AsciiGlyph(screen.At(column, row).glyph);
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\r\n";
  }
  return out;
}

std::string CssClasses(uint8_t attribute) {
  std::string classes = "f" + std::to_string(attribute & 0x0F) + " b" + std::to_string((attribute >> 4) & 0x07);
  if (attribute & 0x80) classes += " k";
  return classes;
}

std::string HtmlPage(const ScreenModel& screen, std::string_view title) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n<title>";
  AppendEscaped(out, Cp437StringToUtf8(std::string(title)));
  out += "</title>\n<style>\n" + Style() + "</style>\n</head>\n<body>\n<pre class=\"screen\">";
  const int rows = UsedRows(screen);
  for (int row = 1; row <= rows; ++row) {
    int column = 1;
    while (column <= ScreenModel::kColumns) {
      const uint8_t attribute = screen.At(column, row).attribute;
      out += "<span class=\"" + CssClasses(attribute) + "\">";
      for (; column <= ScreenModel::kColumns && screen.At(column, row).attribute == attribute; ++column) {
        AppendEscaped(out, Cp437ToUtf8(screen.At(column, row).glyph));
      }
      out += "</span>";
    }
    if (row < rows) out += '\n';
  }
  return out + "</pre>\n</body>\n</html>\n";
}

}  // namespace kestrine::bulletin
