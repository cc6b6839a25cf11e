#pragma once
// How the drop file readers take the fields every kind has from their lines: the speed, the
// name, the minutes and the caller's ANSI, each by the same rules whichever kind holds it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/door_config.h"
#include "common/settings.h"
#include "door/core/drop_values.h"

namespace kestrine::core {

// Line number (from 1) cut to maxLength; empty past the end of the file.
std::string DropLine(const std::vector<std::string>& lines, std::size_t number, std::size_t maxLength);

// Whether the text, blanks aside, reads as the number 0.
bool ReadsAsZero(std::string_view text);

// speedText and speed from the file's speed line (the configuration's locked speed in its
// place when the port is locked): the digits before the first blank, 0 standing for
// kStandardSpeed and text that is no number for 0.
void SetSpeed(DropFile& drop, const std::string& speedLine, const DoorConfig& config);

// firstName, lastName and callerName from the name's two halves.
void SetName(DropFile& drop, const std::string& first, const std::string& last);

// The same from a whole name, split at its first blank so that callerName is the name as it
// was ("John Q Smith"), and a name of one word ("Stud") "Stud " as a DORINFO1.DEF without a
// last name gives it. The alias, where the file has a line for it, is kept; with
// DropName = alias it is the name played under unless it is blank. nameLines tells the log
// which lines were read.
void SetFullName(DropFile& drop, const std::vector<std::string>& lines, std::size_t realLine, std::size_t aliasLine,
                 DropNameRule names);

// The BBS's minutes for the caller from line number, bounded by the day's limit from the
// configuration's LIMIT line, which bounds every allowance in the end: a BBS's 65535 (its mark
// for no limit of its own), 99999 or 32768 stands for that limit, where its low 16 bits would
// wrap to a negative count that leaves the caller nothing. A file without the line sets no
// bound of its own either. Text that is no number gives 0, and a negative count leaves
// nothing, as they always did.
int16_t BbsMinutes(const std::vector<std::string>& lines, std::size_t number, int16_t dailyLimit);

}  // namespace kestrine::core
