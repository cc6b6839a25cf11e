#include "door/core/dorinfo_file.h"

#include "door/core/drop_fields.h"

namespace kestrine::core {

DropFile ParseDorinfo(const std::vector<std::string>& lines, const DoorConfig& config) {
  constexpr std::size_t kGraphicsLine = 10;
  DropFile drop;
  drop.kind = DropKind::Dorinfo;
  SetSpeed(drop, DropLine(lines, 5, 12), config);
  SetName(drop, DropLine(lines, 7, 80), DropLine(lines, 8, 80));
  drop.nameLines = "lines 7 and 8";
  // A file without the line leaves the ANSI the door always took for granted.
  drop.ansi = lines.size() < kGraphicsLine || !ReadsAsZero(lines[kGraphicsLine - 1]);
  drop.bbsMinutes = BbsMinutes(lines, 12, config.dailyLimit);
  return drop;
}

}  // namespace kestrine::core
