#pragma once
// What a drop file says of the caller, as every kind of drop file's reader fills it in.
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/drop_kind.h"

namespace kestrine::core {

struct DropFile {
  DropKind kind = DropKind::Dorinfo;
  std::filesystem::path path;  // the file read; empty for lines parsed alone
  std::string speedText;       // at most 12 characters; the locked speed when the port is locked
  uint16_t speed = 0;          // a line with no speed of its own (0) reads as kStandardSpeed
  std::string firstName;       // the name the player plays under, to its first blank
  std::string lastName;        // the rest of it
  std::string callerName;      // first name, a blank, last name, cut to 36
  std::string alias;           // the alias line as read (DOOR32.SYS, the long DOOR.SYS); else empty
  bool ansi = true;            // false only where the file says the caller has no ANSI
  int16_t bbsMinutes = 0;      // within the day's limit (the limit when the file has no minutes line)
  // Where the name was read, as the log names it when it is blank: "lines 7 and 8".
  std::string nameLines;
};

// The speed of a line the BBS gives none (a local or telnet call, 0) when the port is not
// locked: the speed a locked modem commonly ran at, so the line is neither paced nor logged as
// the 110 bit/s that a 0 held to the port's slowest would give.
inline constexpr uint16_t kStandardSpeed = 38400;

}  // namespace kestrine::core
