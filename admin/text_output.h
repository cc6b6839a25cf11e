#pragma once
// Text from the data files as a sysop's terminal and scripts may be given it: code page 437
// as UTF-8, so that no byte of a name can command the terminal, and the quoting of CSV and
// JSON.
#include <string>
#include <string_view>

#include "common/real48.h"
#include "door/players/player_record.h"

namespace kestrine::admin {

// Code page 437 bytes as UTF-8: control bytes come out as the glyphs a DOS screen shows for
// them, zero bytes as blanks. Never a byte below 32 or 127.
std::string ShownText(std::string_view cp437);
// The player's name without its padding (the zero bytes, and blanks, after it), as ShownText.
std::string ShownPlayerName(const players::PlayerRecord& record);
// The number of characters ShownText gives, for lining up columns.
std::size_t ShownWidth(std::string_view utf8);
// Padded with blanks to width characters (left-aligned), or right-aligned.
std::string PadRight(std::string_view utf8, std::size_t width);
std::string PadLeft(std::string_view utf8, std::size_t width);

// A CSV field (RFC 4180): always in double quotes, a quote inside doubled.
std::string CsvField(std::string_view text);
// Text from the data files as a CSV field: as CsvField, with a single quote put before a
// leading =, +, - or @, so that a spreadsheet never takes a player's name for a formula.
std::string CsvText(std::string_view text);
// A JSON string, quotes included, every control character escaped.
std::string JsonString(std::string_view utf8);

// Money for scripts: two decimals, no commas.
std::string PlainMoney(Real48 amount);
// The winning average as the door counts it (won per played), to three decimals.
std::string AverageText(const players::PlayerRecord& record);

}  // namespace kestrine::admin
