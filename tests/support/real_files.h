#pragma once
// The real file system for tests that read and write real files, and a fallback log that
// keeps what it is given.
#include <string>
#include <string_view>
#include <vector>

#include "common/fallback_log.h"
#include "common/system_file_system.h"

namespace kestrine::testing {

// The real file system, except that a lock another holds is waited for by trying again on
// the test's clock, as every fake does: a test on a virtual clock that holds the lock itself
// must not sleep real seconds in the kernel. The kernel's wait is tested on SystemFileSystem.
class RealFilesOnTheClock : public SystemFileSystem {
 public:
  Status WaitLock(OpenFile& file, LockMode mode, Clock& clock, int waitMs) override {
    return FileSystem::WaitLock(file, mode, clock, waitMs);
  }
  Status WaitLockByte(OpenFile& file, uint64_t byte, LockMode mode, Clock& clock, int waitMs) override {
    return FileSystem::WaitLockByte(file, byte, mode, clock, waitMs);
  }
};

inline FileSystem& RealFiles() {
  static RealFilesOnTheClock files;
  return files;
}

class KeptFallbackLog : public FallbackLog {
 public:
  bool Write(std::string_view line) override {
    lines.emplace_back(line);
    return takes;
  }
  bool takes = true;  // whether the fallback says it took the line
  std::vector<std::string> lines;
};

}  // namespace kestrine::testing
