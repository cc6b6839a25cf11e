#pragma once
// The real file system for tests that read and write real files, and a fallback log that
// keeps what it is given.
#include <string>
#include <string_view>
#include <vector>

#include "common/fallback_log.h"
#include "common/system_file_system.h"

namespace kestrine::testing {

inline FileSystem& RealFiles() {
  static SystemFileSystem files;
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
