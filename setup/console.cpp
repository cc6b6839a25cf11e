#include "setup/console.h"

#include <cerrno>
#include <iostream>
#include <unistd.h>

#include "common/pstring.h"

namespace kestrine::setup {

void StdioConsole::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A terminal that has gone away shows nothing more; the next read then ends the run.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<std::string> StdioConsole::ReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  // Answers piped from a DOS text file end in CR LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return ClampPString(line);
}

}  // namespace kestrine::setup
