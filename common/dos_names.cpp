#include "common/dos_names.h"

#include <string>

#include "common/ascii.h"

namespace kestrine {

Result<std::filesystem::path> LookUpDosFile(FileSystem& files, const std::filesystem::path& dir,
                                            std::string_view dosName) {
  namespace fs = std::filesystem;
  fs::path spelled = dir / fs::path(std::string(dosName));
  if (dosName.empty()) return spelled;
  Result<FileInfo> there = files.PathInfo(spelled, false);
  if (!there.ok()) return there.status();
  if (there->kind != FileKind::Missing) return spelled;
  // A file from DOS is in capitals, and of all the spellings of one name the capitals come
  // first in byte order: when they are there, the directory need not be listed.
  const std::string capitals = AsciiUpper(dosName);
  if (capitals != dosName) {
    fs::path inCapitals = dir / fs::path(capitals);
    Result<FileInfo> dosFile = files.PathInfo(inCapitals, false);
    if (!dosFile.ok()) return dosFile.status();
    if (dosFile->kind != FileKind::Missing) return inCapitals;
  }
  // Several names may match when a Linux directory holds both KESTRINE.DAT and kestrine.dat;
  // the first in byte order wins so that the choice never depends on the directory's order.
  Result<std::vector<std::string>> names = files.List(dir.empty() ? fs::path(".") : dir);
  if (!names.ok()) return names.status();
  std::string best;
  for (const std::string& name : *names) {
    if (EqualsIgnoringAsciiCase(name, dosName) && (best.empty() || name < best)) best = name;
  }
  return best.empty() ? spelled : dir / best;
}

std::filesystem::path FindDosFile(FileSystem& files, const std::filesystem::path& dir, std::string_view dosName) {
  Result<std::filesystem::path> found = LookUpDosFile(files, dir, dosName);
  return found.ok() ? std::move(*found) : dir / std::filesystem::path(std::string(dosName));
}

std::filesystem::path DosDirectoryToPath(FileSystem& files, std::string_view dosDirectory,
                                         const std::filesystem::path& base) {
  namespace fs = std::filesystem;
  if (!dosDirectory.empty() && dosDirectory.back() == ' ') dosDirectory.remove_suffix(1);

  fs::path result = base;
  std::size_t start = 0;
  if (!dosDirectory.empty() && (dosDirectory[0] == '\\' || dosDirectory[0] == '/')) {
    result = "/";
    start = 1;
  }
  // A Linux sysop may well type forward slashes; both separate components.
  while (start < dosDirectory.size()) {
    std::size_t end = dosDirectory.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = dosDirectory.size();
    std::string_view component = dosDirectory.substr(start, end - start);
    if (!component.empty()) result = FindDosFile(files, result, component);
    start = end + 1;
  }
  // Nothing left (an empty line, or the lone blank a typed "\" became) is the door's own
  // directory: the root of a Linux system is never where a BBS writes its drop files.
  return result.empty() ? fs::path(".") : result;
}

std::filesystem::path DosDirectoryToPath(FileSystem& files, std::string_view dosDirectory) {
  return DosDirectoryToPath(files, dosDirectory, std::filesystem::path());
}

}  // namespace kestrine
