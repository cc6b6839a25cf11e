#pragma once
// A small tmpfs of its own under a test's directory, for a file system that fills up or that
// cannot be written at all. Mounting needs the right to; without it mounted() is false and
// the test skips. Taken down again at the end.
#include <filesystem>

namespace kestrine::testing {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::filesystem::path& where);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return where_; }

  // Writes a filler file until no block is left; false when the file system did not fill.
  bool Fill() const;
  // From now on nothing on it can be written, even by root; false when that was refused.
  bool MakeReadOnly() const;

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

}  // namespace kestrine::testing
