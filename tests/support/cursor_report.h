#pragma once
// A terminal's answer to the door's question where its cursor stands (ESC [ 6 n): the row and
// column as ESC [ row ; column R, the way every ANSI terminal of a BBS caller answers.
#include <cstddef>
#include <string>

namespace kestrine::testing {

inline constexpr const char* kCursorRequest = "\x1b[6n";

std::string CursorReport(int row, int column);

// Finds the requests in a growing capture, each once, however the reads cut it.
class CursorRequests {
 public:
  // How many requests arrived since the last call, and where the last of them ends (npos
  // when none did).
  struct Found {
    int count = 0;
    std::size_t lastEnd = std::string::npos;
  };
  Found TakeNew(const std::string& capture);

 private:
  std::size_t searched_ = 0;  // everything before it has been looked at
};

}  // namespace kestrine::testing
