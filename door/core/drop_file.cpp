/*
 * Tells the kind of a drop file from its lines, has the matching reader fill a DropFile, and for a
 * file on disk puts a search before that step.
 */
#include "door/core/drop_file.h"

#include "common/drop_file_search.h"
#include "door/core/door32_file.h"
#include "door/core/door_sys_file.h"
#include "door/core/dorinfo_file.h"

namespace kestrine::core {

DropFile ParseDropFile(const std::vector<std::string>& lines, const DoorConfig& config, DropNameRule names) {
  switch (DropKindOf(lines)) {
    case DropKind::Door32: return ParseDoor32(lines, config, names);
    case DropKind::DoorSys: return ParseDoorSys(lines, config, names);
    case DropKind::Dorinfo: break;
  }
  // The Dorinfo case breaks to this return, so the function ends with a value whatever the kind.
  // This reader takes no name rule: names changes nothing for such a file.
  return ParseDorinfo(lines, config);
}

Result<DropFile> ReadDropFile(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir,
                              const std::optional<std::string>& named, DropNameRule names) {
  Result<FoundDropFile> found = FindDropFile(files, config, dataDir, named);
  if (!found.ok()) return found.status();
  DropFile drop = ParseDropFile(found->lines, config, names);
  // The readers are handed lines alone, so the path is added here.
  drop.path = found->path;
  return drop;
}

std::string BlankNameText(const DropFile& drop) {
  return drop.nameLines + (drop.nameLines.starts_with("lines ") ? " are blank" : " is blank");
}

}  // namespace kestrine::core
