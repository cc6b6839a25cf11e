#include "setup/console.h"

#include <cerrno>
#include <unistd.h>

#include "common/fd_io.h"
#include "common/pstring.h"

namespace kestrine::setup {

void StdioConsole::Write(std::string_view bytes) {
  // A terminal that has gone away shows nothing more; the next read then ends the run.
  (void)WriteAll(STDOUT_FILENO, bytes);
}

bool StdioConsole::Fill() {
  char chunk[512];
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer_.assign(chunk, static_cast<std::size_t>(got));
    next_ = 0;
    return true;
  }
}

std::optional<std::string> StdioConsole::ReadLine() {
  std::string line;
  bool any = false;
  for (;;) {
    if (next_ == buffer_.size() && !Fill()) {
      // Input that ends inside an answer still gives that answer.
      if (!any) return std::nullopt;
      return ClampPString(line);
    }
    const auto byte = static_cast<unsigned char>(buffer_[next_++]);
    const bool restOfLineEnd = afterCr_ && byte == '\n';
    afterCr_ = byte == '\r';
    if (restOfLineEnd) continue;
    any = true;
    if (byte == '\r' || byte == '\n') return ClampPString(line);
    if (byte >= 32 && byte != 127) line.push_back(static_cast<char>(byte));
  }
}

}  // namespace kestrine::setup
