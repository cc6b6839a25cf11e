/*
 * Turns stored values into text for a terminal, a CSV file or JSON. Names are converted from code
 * page 437 to UTF-8 first, and padding and quoting then work on that result. Nothing is kept
 * between calls; each function builds a new string.
 */
#include "admin/text_output.h"

#include <cstdio>

#include "common/cp437.h"
#include "common/money_text.h"
#include "door/players/ranking.h"

namespace kestrine::admin {

std::string ShownText(std::string_view cp437) {
  std::string shown;
  // The cast keeps bytes from 0x80 up from going negative where char is signed.
  for (char c : cp437) shown += c == '\0' ? std::string(" ") : Cp437ToUtf8(static_cast<uint8_t>(c));
  return shown;
}

std::string ShownPlayerName(const players::PlayerRecord& record) {
  // Trimming comes before conversion, while padding is still plain bytes; zero bytes and blanks
  // inside the name stay.
  std::string name = record.name.Text();
  while (!name.empty() && (name.back() == '\0' || name.back() == ' ')) name.pop_back();
  return ShownText(name);
}

std::size_t ShownWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (char c : utf8) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so é, two bytes in
    // UTF-8, has width 1.
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string PadRight(std::string_view utf8, std::size_t width) {
  std::string padded(utf8);
  // Text already wider than width comes back whole, never cut.
  for (std::size_t have = ShownWidth(utf8); have < width; ++have) padded += ' ';
  return padded;
}

std::string PadLeft(std::string_view utf8, std::size_t width) {
  const std::size_t have = ShownWidth(utf8);
  // The comparison keeps the unsigned subtraction from wrapping when the text is too wide.
  return std::string(have < width ? width - have : 0, ' ') + std::string(utf8);
}

std::string CsvField(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvText(std::string_view text) {
  // Quotes alone do not stop a formula: spreadsheets read the field's contents all the same.
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) {
    return CsvField("'" + std::string(text));
  }
  return CsvField(text);
}

std::string JsonString(std::string_view utf8) {
  std::string quoted = "\"";
  for (char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string PlainMoney(Real48 amount) { return TwoDecimalText(amount); }

std::string AverageText(const players::PlayerRecord& record) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", players::WinningAverage(record).Value());
  return text;
}

}  // namespace kestrine::admin
