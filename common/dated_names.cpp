/*
 * Builds a name from a minute stamp and probes numbered variants until one is free. It creates
 * nothing, so the name is not reserved for the caller.
 */
#include "common/dated_names.h"

#include <cstdio>
#include <string>

#include "common/file_io.h"

namespace kestrine {

std::filesystem::path FreeDatedName(FileSystem& files, const std::filesystem::path& dir, std::string_view prefix,
                                    std::string_view suffix, const DateTime& when) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d", when.year, when.month, when.day, when.hour,
                when.minute);
  const std::string base = std::string(prefix) + stamp;
  std::filesystem::path candidate = dir / (base + std::string(suffix));
  constexpr int kMostTried = 10000;
  // Numbering starts at 2 because the plain name counts as the first; the "-10000" candidate is
  // returned unprobed.
  for (int further = 2; further <= kMostTried; ++further) {
    Result<bool> free = NothingThere(files, candidate);
    if (free.ok() && *free) break;
    candidate = dir / (base + "-" + std::to_string(further) + std::string(suffix));
  }
  return candidate;
}

}  // namespace kestrine
