#pragma once
// Data files are regular files. A FIFO, a device or a directory in a data file's place (a
// mistake, or a trap) is refused before it can block an open, feed endless bytes or be
// replaced: the door then treats the file as missing.
#include <cerrno>
#include <filesystem>
#include "common/file_error.h"
#include "common/unique_fd.h"

namespace kestrine {

// The error number for a name that is there but is no regular file (a FIFO, a device, a
// socket); a directory gives EISDIR.
inline constexpr int kNotRegularFile = ENOTSUP;

// Opens path (following links) with flags, only when it is a regular file. Opening never
// blocks, even on a FIFO. Returns 0 with fd holding the file, or the error number with fd empty.
int OpenRegularFile(const std::filesystem::path& path, int flags, UniqueFd& fd, unsigned mode = 0666);

// 0 when nothing is at path or it is a regular file; otherwise why it cannot be one.
int RegularOrAbsent(const std::filesystem::path& path);

}  // namespace kestrine
