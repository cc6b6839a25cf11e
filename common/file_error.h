#pragma once
// Why a file operation failed, for the callers that must tell someone: the system's error
// number and the file it was about.
#include <filesystem>
#include <string>

namespace kestrine {

// What an error number means, in words ("No such file or directory", "not a regular file").
std::string FileErrorText(int error);

struct FileError {
  int number = 0;  // the system's error number; 0: no error
  std::filesystem::path path;

  explicit operator bool() const { return number != 0; }
  // "path: what went wrong".
  std::string Text() const { return path.string() + ": " + FileErrorText(number); }
};

}  // namespace kestrine
