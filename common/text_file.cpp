/*
 * Cuts text into lines, from bytes in hand or from a path: ReadTextLines loads the whole file, and
 * SplitTextLines drops what follows a Ctrl-Z before it looks for line ends.
 */
#include "common/text_file.h"

#include <algorithm>

#include "common/file_io.h"

namespace kestrine {

std::string_view BeforeEndOfFile(std::string_view contents) {
  constexpr char kEndOfFile = 0x1A;
  return contents.substr(0, contents.find(kEndOfFile));
}

std::vector<std::string> SplitTextLines(std::string_view contents, std::size_t maxLength) {
  contents = BeforeEndOfFile(contents);

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = contents.size();
    // Only the copy is shortened; end still marks the real line end, so the skipped rest never
    // becomes a line.
    lines.emplace_back(contents.substr(start, std::min(end - start, maxLength)));
    if (end == contents.size()) break;
    start = end + 1;
    // CR LF counts once: "a", CR LF, CR LF, "b" gives "a", "" and "b".
    if (contents[end] == '\r' && start < contents.size() && contents[start] == '\n') ++start;
  }
  return lines;
}

Result<std::vector<std::string>> ReadTextLines(FileSystem& files, const std::filesystem::path& path,
                                               std::size_t maxLength) {
  Result<std::string> contents = ReadFileBytes(files, path);
  if (!contents.ok()) return contents.status();
  return SplitTextLines(*contents, maxLength);
}

}  // namespace kestrine
