/*
 * Reads a DOOR32.SYS, already split into lines, into a DropFile.
 */
#include "door/core/door32_file.h"

#include "door/core/drop_fields.h"

namespace kestrine::core {

DropFile ParseDoor32(const std::vector<std::string>& lines, const DoorConfig& config, DropNameRule names) {
  constexpr std::size_t kEmulationLine = 10;
  DropFile drop;
  drop.kind = DropKind::Door32;
  SetSpeed(drop, DropLine(lines, 3, 12), config);
  SetFullName(drop, lines, 6, 7, names);
  // With nine lines or fewer the size test decides for ANSI, and the missing tenth is never
  // indexed.
  drop.ansi = lines.size() < kEmulationLine || !ReadsAsZero(lines[kEmulationLine - 1]);
  drop.bbsMinutes = BbsMinutes(lines, 9, config.dailyLimit);
  return drop;
}

}  // namespace kestrine::core
