/*
 * Reads a DOOR.SYS, already split into lines, into a DropFile.
 */
#include "door/core/door_sys_file.h"

#include "common/ascii.h"
#include "common/blanks.h"
#include "door/core/drop_fields.h"

namespace kestrine::core {

DropFile ParseDoorSys(const std::vector<std::string>& lines, const DoorConfig& config, DropNameRule names) {
  DropFile drop;
  drop.kind = DropKind::DoorSys;
  SetSpeed(drop, DropLine(lines, 2, 12), config);
  SetFullName(drop, lines, 10, 36, names);
  // Only NG, in either case, turns ANSI off; a missing line reads as empty and leaves it on.
  drop.ansi = !EqualsIgnoringAsciiCase(TrimmedBlanks(DropLine(lines, 20, 255)), "NG");
  drop.bbsMinutes = BbsMinutes(lines, 19, config.dailyLimit);
  return drop;
}

}  // namespace kestrine::core
