/*
 * Judges a drop file by its first line alone: two narrow patterns are tried, and whatever fits
 * neither, even an empty file, counts as DORINFO1.DEF, whose first line is free text.
 */
#include "common/drop_kind.h"

#include "common/ascii.h"
#include "common/blanks.h"

namespace kestrine {

namespace {

// 0 local, 1 serial, 2 telnet.
bool IsCommType(std::string_view line) {
  line = TrimmedBlanks(line);
  return line.size() == 1 && line[0] >= '0' && line[0] <= '2';
}

// "COM1:" and the like; some BBSes leave out the colon.
bool IsComPort(std::string_view line) {
  line = TrimmedBlanks(line);
  // Four characters at least, so a bare "COM" fails here. "COM:" gets through, but has no digits
  // left once its colon is dropped and fails below.
  if (line.size() < 4 || !EqualsIgnoringAsciiCase(line.substr(0, 3), "COM")) return false;
  line.remove_prefix(3);
  if (line.back() == ':') line.remove_suffix(1);
  return !line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

DropKind DropKindOf(const std::vector<std::string>& lines) {
  if (lines.empty()) return DropKind::Dorinfo;
  if (IsCommType(lines[0])) return DropKind::Door32;
  if (IsComPort(lines[0])) return DropKind::DoorSys;
  return DropKind::Dorinfo;
}

std::string_view DropKindName(DropKind kind) {
  switch (kind) {
    case DropKind::Dorinfo: return "DORINFO1.DEF";
    case DropKind::Door32: return "DOOR32.SYS";
    case DropKind::DoorSys: return "DOOR.SYS";
  }
  return "";
}

std::size_t LastLineRead(DropKind kind) {
  switch (kind) {
    case DropKind::Dorinfo: return 12;  // the minutes
    case DropKind::Door32: return 10;   // the emulation
    case DropKind::DoorSys: return 20;  // the graphics mode
  }
  return 0;
}

}  // namespace kestrine
