/*
 * Turns a file into text lines in two stages: the bytes are read whole into memory, then cut at
 * the end-of-file byte and split. ReadFileBytes stops after the first stage, so its result still
 * holds that byte and whatever follows it. A failed read gives no value, whereas an empty file
 * gives an empty result.
 */
#include "common/text_file.h"

#include "common/regular_file.h"
#include "common/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kestrine {

std::string_view BeforeEndOfFile(std::string_view contents) {
  constexpr char kEndOfFile = 0x1A;
  // Without the byte, find gives npos and substr keeps everything.
  return contents.substr(0, contents.find(kEndOfFile));
}

std::vector<std::string> SplitTextLines(std::string_view contents, std::size_t maxLength) {
  contents = BeforeEndOfFile(contents);

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = contents.size();
    lines.emplace_back(contents.substr(start, std::min(end - start, maxLength)));
    if (end == contents.size()) break;
    start = end + 1;
    // CR LF counts as one line end: "A\r\nB" gives two lines, but "A\n\rB" gives three, the middle
    // one empty.
    if (contents[end] == '\r' && start < contents.size() && contents[start] == '\n') ++start;
  }
  return lines;
}

namespace {

// 0, or the system's error number (contents then empty).
int ReadWhole(const std::filesystem::path& path, std::string& contents) {
  contents.clear();
  UniqueFd fd;
  if (int error = OpenRegularFile(path, O_RDONLY, fd)) return error;
  char buffer[8192];
  int error = 0;
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got > 0) {
      contents.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  // Bytes read before the failure are dropped, so part of a file cannot pass for the whole.
  if (error != 0) contents.clear();
  return error;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, FileError* error) {
  std::string contents;
  if (int number = ReadWhole(path, contents)) {
    if (error != nullptr) *error = FileError{number, path};
    return std::nullopt;
  }
  return contents;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path,
                                                      std::size_t maxLength, FileError* error) {
  std::optional<std::string> contents = ReadFileBytes(path, error);
  if (!contents) return std::nullopt;
  return SplitTextLines(*contents, maxLength);
}

}  // namespace kestrine
