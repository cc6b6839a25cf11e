/*
 * Repeats write until the bytes run out, dropping what each call took from the front and waiting
 * in poll only when the descriptor would block.
 */
#include "common/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kestrine {

namespace {

Status Failed(int error) { return Status::FromErrorNumber(error, "", "write"); }

}  // namespace

Status WriteAll(int fd, std::string_view bytes, int blockedWaitMs) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) return Failed(EIO);
    if (errno == EINTR) continue;
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || blockedWaitMs <= 0) return Failed(errno);
    // The result flags are not looked at: an error or hangup also ends the wait, and the next
    // write reports it.
    pollfd entry{fd, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, blockedWaitMs);
    if (ready < 0) return Failed(errno);
    if (ready == 0) return Failed(EAGAIN);
  }
  return {};
}

}  // namespace kestrine
