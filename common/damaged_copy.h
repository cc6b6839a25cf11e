#pragma once
// A damaged data file of fixed-size records (a length that is not a whole number of them) is
// kept whole before its whole records alone replace it, so that the piece at its end outlasts
// the replacement. The first copy takes the backup's own name (KESTUSER.BAK); it is never
// overwritten, and a later one takes a name of its own with the minute it was made
// (KESTUSER.2026-12-22-1148.BAK, then KESTUSER.2026-12-22-1148-2.BAK within the same minute).
// A copy is always a new file: a symbolic link in its place is replaced, never written through.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/clock.h"
#include "common/file_system.h"

namespace kestrine {

// The name a later copy takes beside the first one's, at that minute: the first name that
// nothing has, links included.
std::filesystem::path DatedCopyPath(FileSystem& files, const std::filesystem::path& firstCopy, const DateTime& when);

// Copies file to the first copy's name, or to DatedCopyPath when a regular file has that name
// already, unless its length is a whole number of recordSize-byte records (or it is missing,
// or no regular file). The name is looked up (firstCopy) only when a copy is made: a save,
// under the files' lock, nearly never needs it. Where the copy went, or no value when none
// was needed. On a failure the file must be left as it is.
Result<std::optional<std::filesystem::path>> KeepCopyUnlessWholeRecords(
    FileSystem& files, const std::filesystem::path& file, std::size_t recordSize,
    const std::function<std::filesystem::path()>& firstCopy, const DateTime& when);

}  // namespace kestrine
