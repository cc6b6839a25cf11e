#pragma once
// Reads and writes that finish what they start: one that the kernel carries out only in part
// goes on from where it stopped, so that a caller sees all of it done or a failure.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace kestrine {

// Writes all of bytes at the file's position, or at offset without moving it.
Status WriteAll(FileSystem& files, OpenFile& file, std::string_view bytes);
Status WriteAllAt(FileSystem& files, OpenFile& file, std::string_view bytes, uint64_t offset);

// Reads count bytes from offset; Damaged when the file ends first.
Status ReadAllAt(FileSystem& files, OpenFile& file, void* bytes, std::size_t count, uint64_t offset);

// Everything from the file's position to its end.
Result<std::string> ReadToEnd(FileSystem& files, OpenFile& file);

// A whole regular file's bytes.
Result<std::string> ReadFileBytes(FileSystem& files, const std::filesystem::path& path);

// True when nothing at all is at path (not even a dangling link).
Result<bool> NothingThere(FileSystem& files, const std::filesystem::path& path);

}  // namespace kestrine
