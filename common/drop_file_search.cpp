/*
 * Builds three candidate paths from the configured directory and reads them in turn until one can
 * be opened. A name given with -D skips that list and is read directly. Both routes end in
 * ReadFound, so whether a file exists is learned from the read itself, with no separate check.
 */
#include "common/drop_file_search.h"

#include "common/dos_names.h"
#include "common/path_text.h"
#include "common/text_file.h"

namespace kestrine {

namespace {

constexpr std::size_t kLineLength = 255;

Result<FoundDropFile> ReadFound(FileSystem& files, const std::filesystem::path& path) {
  Result<std::vector<std::string>> lines = ReadTextLines(files, path, kLineLength);
  if (!lines.ok()) return lines.status();
  return FoundDropFile{path, std::move(*lines)};
}

// "looked for A, B and C".
std::string LookedFor(const std::vector<std::filesystem::path>& paths) {
  std::string text = "looked for";
  for (std::size_t i = 0; i < paths.size(); ++i) {
    text += i == 0 ? " " : i + 1 == paths.size() ? " and " : ", ";
    // As a sysop would write it: a drop directory of "." adds nothing to the name.
    text += PathText(paths[i].lexically_normal());
  }
  return text;
}

}  // namespace

std::vector<std::filesystem::path> DropFileCandidates(FileSystem& files, const DoorConfig& config,
                                                      const std::filesystem::path& dataDir) {
  const std::filesystem::path dir = DosDirectoryToPath(files, config.dropFileDir, dataDir);
  std::vector<std::filesystem::path> candidates;
  for (const char* name : {"dorinfo1.def", "door32.sys", "door.sys"})
    candidates.push_back(FindDosFile(files, dir, name));
  return candidates;
}

Result<FoundDropFile> FindDropFile(FileSystem& files, const DoorConfig& config, const std::filesystem::path& dataDir,
                                   const std::optional<std::string>& named) {
  if (named) {
    // An absolute name replaces dataDir altogether, as path's / operator does. Only the last
    // component is then matched in any case; the directories before it are used as spelled.
    const std::filesystem::path path = dataDir / *named;
    return ReadFound(files, FindDosFile(files, path.parent_path(), path.filename().native()));
  }
  const std::vector<std::filesystem::path> candidates = DropFileCandidates(files, config, dataDir);
  Status missing;
  for (const std::filesystem::path& candidate : candidates) {
    Result<FoundDropFile> found = ReadFound(files, candidate);
    // Only NotFound moves the search on. A door32.sys that is there but refuses to be read ends
    // it, and door.sys is not tried.
    if (found.ok() || found.status().code() != StatusCode::NotFound) return found;
    if (missing.ok()) missing = found.status();
  }
  // The first miss supplies the code and error number.
  return Status::Failure(missing.code(), missing.errorNumber(), {}, LookedFor(candidates));
}

}  // namespace kestrine
