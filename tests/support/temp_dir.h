#pragma once
// A fresh directory for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

  // Writes bytes to name inside the directory (made directly, not through the code under test).
  void Write(std::string_view name, std::string_view bytes) const;
  // The bytes of name inside the directory; empty when it cannot be read.
  std::string Read(std::string_view name) const;
  // The names in a directory (this one by default), sorted, so a test sees any file left over.
  std::vector<std::string> Names(std::string_view subdirectory = "") const;

 private:
  std::filesystem::path path_;
};

}  // namespace kestrine::testing
