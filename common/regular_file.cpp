#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kestrine {
namespace {

int KindError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : kNotRegularFile;
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& path, int flags, UniqueFd& fd, unsigned mode) {
  fd.reset();
  // Looked at before opening: opening a device can itself act (a modem's DTR, a tape).
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0) {
    if (int error = KindError(before.st_mode)) return error;
  } else if (errno != ENOENT || (flags & O_CREAT) == 0) {
    return errno;
  }
  int opened;
  do {
    opened = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return errno;
  UniqueFd file(opened);
  // And again on what was opened, which may have been swapped in meanwhile.
  struct stat after {};
  int error = ::fstat(opened, &after) != 0 ? errno : KindError(after.st_mode);
  if (error == 0 && ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
  if (error != 0) return error;
  fd = std::move(file);
  return 0;
}

int RegularOrAbsent(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  return KindError(info.st_mode);
}

}  // namespace kestrine

namespace kestrine {

std::string FileErrorText(int error) {
  if (error == kNotRegularFile) return "not a regular file";
  return std::strerror(error);
}

}  // namespace kestrine
