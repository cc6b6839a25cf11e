#pragma once
// The real files with the times the system tells of them changed as a test says: files last
// written an hour ago, or a file system whose clock stands still, so that whether a reader
// trusts a file's times is tested without waiting for them to age. Every operation is
// counted and traced as FaultyFileSystem does, so a test sees what was read.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_system.h"
#include "tests/support/faulty_file_system.h"

namespace kestrine::testing {

class RestampedFiles : public FaultyFileSystem {
 public:
  explicit RestampedFiles(std::function<void(FileInfo&)> restamp) : restamp_(std::move(restamp)) {}

  Result<FileInfo> Info(OpenFile& file) override { return Restamped(FaultyFileSystem::Info(file)); }
  Result<FileInfo> PathInfo(const std::filesystem::path& path, bool followLinks) override {
    return Restamped(FaultyFileSystem::PathInfo(path, followLinks));
  }

  // The traced operations from the nth on that opened or read a file of that name.
  std::vector<std::string> ReadsOf(std::string_view name, std::size_t from = 0) const {
    std::vector<std::string> reads;
    const std::string ending = "/" + std::string(name);
    for (std::size_t i = from; i < trace().size(); ++i) {
      const std::string& line = trace()[i];
      const std::string rest = line.substr(line.find(' ') + 1);
      if ((rest.starts_with("open ") || rest.starts_with("read ")) && rest.ends_with(ending)) reads.push_back(line);
    }
    return reads;
  }

 private:
  Result<FileInfo> Restamped(Result<FileInfo> info) {
    if (info.ok() && info->kind != FileKind::Missing) restamp_(*info);
    return info;
  }

  std::function<void(FileInfo&)> restamp_;
};

// Every file as if last written an hour ago.
inline void AnHourEarlier(FileInfo& info) {
  info.modified.tv_sec -= 3600;
  info.changed.tv_sec -= 3600;
}

}  // namespace kestrine::testing
