/*
 * Repeats the system's write, pwrite and pread calls until every byte asked for is moved, stepping
 * past the part already done after a short transfer. Errors come back as the return value, and
 * bytes moved before a failure stay moved.
 */
#include "common/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kestrine {

int WriteAll(int fd, std::string_view bytes, int blockedWaitMs) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) return EIO;
    if (errno == EINTR) continue;
    // A wait of zero or less returns here, so poll never gets a negative timeout, which would mean
    // waiting without end.
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || blockedWaitMs <= 0) return errno;
    pollfd entry{fd, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, blockedWaitMs);
    if (ready < 0) return errno;
    if (ready == 0) return EAGAIN;
  }
  return 0;
}

int WriteAllAt(int fd, const void* bytes, std::size_t count, off_t offset) {
  const auto* next = static_cast<const unsigned char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    // If 4096 of 10000 bytes went out, the next call asks for 5904 at offset + 4096.
    const ssize_t put = ::pwrite(fd, next + done, count - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return EIO;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

int ReadAllAt(int fd, void* bytes, std::size_t count, off_t offset) {
  auto* next = static_cast<unsigned char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd, next + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return EIO;  // the file ends before the bytes asked for
    done += static_cast<std::size_t>(got);
  }
  return 0;
}

}  // namespace kestrine
