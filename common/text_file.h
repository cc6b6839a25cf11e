#pragma once
// Text files as DOS wrote them and as Linux editors leave them.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace kestrine {

// The part of DOS text before its end: a Ctrl-Z byte, when there is one, ends it.
std::string_view BeforeEndOfFile(std::string_view contents);

// Splits file contents into lines. A line ends at CR LF, a lone LF or a lone CR; a Ctrl-Z
// byte ends the file. Each line keeps at most maxLength characters; the rest of the line is
// skipped. Nothing is trimmed. Bytes after the last line end form one more line.
std::vector<std::string> SplitTextLines(std::string_view contents, std::size_t maxLength);

// A regular file's lines (ReadFileBytes, common/file_io.h, then SplitTextLines).
Result<std::vector<std::string>> ReadTextLines(FileSystem& files, const std::filesystem::path& path,
                                               std::size_t maxLength);

}  // namespace kestrine
