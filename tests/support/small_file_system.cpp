/*
 * Mounts a 256 KB tmpfs for the object's lifetime, which Fill can use up and MakeReadOnly can
 * remount.
 */
#include "tests/support/small_file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace kestrine::testing {

SmallFileSystem::SmallFileSystem(const std::filesystem::path& where) : where_(where) {
  std::filesystem::create_directory(where_);
  mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=256k") == 0;
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH takes the mount out of the tree even while files on it are open.
  if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
}

bool SmallFileSystem::Fill() const {
  const int fd = ::open((where_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Tested before close, which could change errno.
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

bool SmallFileSystem::MakeReadOnly() const {
  return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
}

}  // namespace kestrine::testing
