#include "common/system_log.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/fd_io.h"
#include "common/unique_fd.h"

namespace kestrine {

namespace {

// syslog(3) tells nobody whether a daemon took the line: a daemon listens where a datagram
// socket connects to its socket.
bool SyslogListens() {
  constexpr const char* kSocket = "/dev/log";
  UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, kSocket, sizeof address.sun_path - 1);
  return ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

bool SystemLog::Write(std::string_view line) {
  bool took = false;
  if (useStandardError_) {
    took = WriteAll(STDERR_FILENO, "kestrine: " + std::string(line) + "\n").ok();
  }
  if (SyslogListens()) {
    ::openlog("kestrine", LOG_PID, LOG_USER);
    ::syslog(LOG_ERR, "%.*s", static_cast<int>(line.size()), line.data());
    ::closelog();
    took = true;
  }
  return took;
}

}  // namespace kestrine
